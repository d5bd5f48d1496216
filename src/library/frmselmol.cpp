/*
 * Offers the names in a list with «Принять» and «Отказаться», at fixed twip positions. «Принять»,
 * or a double click on a line, hides the window only when a line is selected; with no selection it
 * beeps and stays open. «Отказаться» clears the workspace's atoms, sets its cancel marker to -1
 * and its atom count to 0, then hides the window. The caller reads ListIndex() after the modal
 * showing ends.
 */
#include "library/frmselmol.h"

#include "windowservices/iconfactory.h"
#include "windowservices/windowservices.h"
#include "workspace/moleculeworkspace.h"

#include <QListWidget>
#include <QPushButton>

frmSelMol::frmSelMol(MoleculeWorkspace& workspace, WindowServices& services, QWidget* owner)
    : ModalWindow(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                             | Qt::MSWindowsFixedSizeDialogHint),
      m_ws(workspace), m_services(services)
{
    setObjectName(QStringLiteral("frmSelMol"));
    setWindowTitle(QStringLiteral("Выбирите молекулу"));
    setWindowIcon(programIcon(IconName::PaperSheet));
    move(pixelsFromTwips(6900), pixelsFromTwips(4755));
    setFixedSize(pixelsFromTwips(4680), pixelsFromTwips(2970));

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(rectFromTwips(120, 120, 4455, 1860));
    // Single selection means ListIndex() names at most one line. With sorting off, a row's index
    // follows the order in which names were added.
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->setSortingEnabled(false);
    QFont listFont(QStringLiteral("MS Sans Serif"));
    listFont.setPointSizeF(13.5);
    listFont.setBold(true);
    List1->setFont(listFont);

    Command1 = new QPushButton(QStringLiteral("Принять"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(rectFromTwips(120, 2160, 2175, 735));
    Command2 = new QPushButton(QStringLiteral("Отказаться"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(rectFromTwips(2400, 2160, 2175, 735));
    Command1->setAutoDefault(false);
    Command2->setAutoDefault(false);

    connect(Command1, &QPushButton::clicked, this, &frmSelMol::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmSelMol::Command2_Click);
    // A double click on a name accepts it, as "Принять" would.
    connect(List1, &QListWidget::itemDoubleClicked, this, &frmSelMol::Command1_Click);
}

int frmSelMol::ListIndex() const
{
    const auto selected = List1->selectedItems();
    // The row of the first selected item. Under single selection it is the only one.
    return selected.isEmpty() ? -1 : List1->row(selected.first());
}

void frmSelMol::Command1_Click()
{
    if (ListIndex() < 0) {
        m_services.beep();
        return;
    }
    m_services.hideWindow(this);
}

void frmSelMol::Command2_Click()
{
    // The list's selection is left as it is. A caller should therefore check ChoiceCancelled as
    // well as ListIndex().
    m_ws.ResetAtoms();
    m_ws.ChoiceCancelled = -1;
    m_ws.AtomCount = 0;
    m_services.hideWindow(this);
}
