#pragma once
// The framework's shell manager. It is created for the process as the framework expects;
// this program asks nothing of it.
class CShellManager
{
public:
    CShellManager();
    ~CShellManager();
};

CShellManager* AfxGetShellManager();
