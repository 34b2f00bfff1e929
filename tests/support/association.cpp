/*
 * Writes two default values, the extension's class name and the command line under that class's
 * verb, and deletes both key trees on destruction.
 */
#include "tests/support/association.h"
#include "tests/support/underwine.h"

namespace {

bool SetText(HKEY hRoot, const std::wstring& key, const std::wstring& text)
{
    // The size is in bytes and takes in the terminating null: "ab" gives (2 + 1) * 2 = 6.
    return RegSetKeyValueW(hRoot, key.c_str(), nullptr, REG_SZ, text.c_str(),
                           static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

} // namespace

CTestAssociation::CTestAssociation(const std::wstring& extension, const std::wstring& command, const std::wstring& verb)
    : m_bMade(false), m_hClasses(nullptr), m_extension(extension), m_class(L"tarnel.test" + extension)
{
    // Windows merges the user's classes into HKEY_CLASSES_ROOT, which only an administrator may
    // write; Wine reads its own HKEY_CLASSES_ROOT alone
    if (UnderWine())
        m_hClasses = HKEY_CLASSES_ROOT;
    else if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Classes", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                             &m_hClasses, nullptr) != ERROR_SUCCESS)
        return;
    // The command is written only if the extension's value was, and m_bMade is true only when both
    // succeeded.
    m_bMade = SetText(m_hClasses, m_extension, m_class) &&
              SetText(m_hClasses, m_class + L"\\shell\\" + verb + L"\\command", command);
}

CTestAssociation::~CTestAssociation()
{
    // Null when the user's classes could not be opened, so nothing was written.
    if (!m_hClasses)
        return;
    RegDeleteTreeW(m_hClasses, m_extension.c_str());
    RegDeleteTreeW(m_hClasses, m_class.c_str());
    // HKEY_CLASSES_ROOT is predefined and was not opened here.
    if (m_hClasses != HKEY_CLASSES_ROOT)
        RegCloseKey(m_hClasses);
}
