/*
 * Keeps a pointer to the last constructed manager.
 */
#include "framework/shellmanager.h"

static CShellManager* s_pShellManager = nullptr;

CShellManager* AfxGetShellManager()
{
    return s_pShellManager;
}

CShellManager::CShellManager()
{
    s_pShellManager = this;
}

CShellManager::~CShellManager()
{
    // Destroying an earlier manager leaves a later one registered.
    if (s_pShellManager == this)
        s_pShellManager = nullptr;
}
