/*
 * Creates the about and help windows when first needed and shows each modally over the owner; a
 * window destroyed in between is made again, because its QPointer then reads null.
 */
#include "infowindows/infowindows.h"

#include "infowindows/documentopener.h"
#include "infowindows/form2.h"
#include "infowindows/frmhelp.h"
#include "windowservices/windowservices.h"

// m_shell is declared before m_opener, so the reference binds to an opener that already exists.
InfoWindows::InfoWindows(WindowServices& services, QWidget* owner)
    : m_services(services)
    , m_owner(owner)
    , m_shell(std::make_unique<ShellDocumentOpener>())
    , m_opener(*m_shell)
{
}

InfoWindows::InfoWindows(WindowServices& services, QWidget* owner, DocumentOpener& opener)
    : m_services(services)
    , m_owner(owner)
    , m_opener(opener)
{
}

InfoWindows::~InfoWindows()
{
    delete m_about.data();
    delete m_help.data();
}

void InfoWindows::showAbout()
{
    if (!m_about)
        m_about = new Form2(m_services, m_opener, m_owner);
    showModalKeeping(m_services, m_about);
}

void InfoWindows::showHelp()
{
    if (!m_help)
        m_help = new FrmHelp(m_services, m_owner);
    showModalKeeping(m_services, m_help);
}
