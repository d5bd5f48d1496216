#include "library/mol.h"

#include "library/frmselmol.h"
#include "library/libraryfile.h"
#include "windowservices/commondialog.h"
#include "windowservices/windowservices.h"
#include "workspace/canvasrenderer.h"
#include "workspace/drawingsurface.h"
#include "workspace/moleculeworkspace.h"
#include "workspace/numeric.h"

#include <QListWidget>

namespace {

const QString NotOurFile = QStringLiteral("Это - не наш файл!");
const QString UnknownStructure = QStringLiteral("Я не знаю этой структуры!");
const QString CannotOpen = QStringLiteral("Не удалось открыть файл!");
const QString CannotWrite = QStringLiteral("Не удалось записать файл!");
const QString PartlyDamaged = QStringLiteral("Часть файла повреждена: показаны только целые молекулы.");
const QString DamagedMolecule = QStringLiteral("Эта молекула в файле повреждена, её нельзя загрузить.");

} // namespace

Mol::Mol(Host host) : m_host(std::move(host)) {}

Mol::~Mol() = default;

void Mol::SaveMolecule()
{
    CommonDialog& dialog = m_host.dialog;
    dialog.ShowSave();
    const QString path = dialog.FileName;
    if (path.isEmpty())
        return;
    // A cancelled prompt gives an empty name, and the molecule is saved under it.
    const QString name = m_host.services.inputBox(QStringLiteral("Как назывется эта молекула?"));

    const MoleculeWorkspace& ws = m_host.state.Workspace;
    switch (libraryfile::appendMolecule(path, ws.AtomCount, name, ws.AtomSymbol, ws.Bonds)) {
    case libraryfile::SaveStatus::Ok: break;
    case libraryfile::SaveStatus::NotOurFile: m_host.services.message(NotOurFile); break;
    case libraryfile::SaveStatus::WriteFailed: m_host.services.message(CannotWrite); break;
    }
}

void Mol::LoadMolecule()
{
    MoleculeWorkspace& ws = m_host.state.Workspace;
    WindowServices& services = m_host.services;
    CommonDialog& dialog = m_host.dialog;

    dialog.Filter = molFilter();
    dialog.ShowOpen();
    const QString path = dialog.FileName;
    if (path.isEmpty())
        return;

    // The first pass only lists names; the workspace is touched once a
    // complete record has been read.
    const libraryfile::Listing listing = libraryfile::listLibrary(path);
    if (listing.status == libraryfile::OpenStatus::CannotOpen) {
        services.message(CannotOpen);
        return;
    }
    if (listing.status == libraryfile::OpenStatus::NotLibrary) {
        services.message(UnknownStructure);
        return;
    }

    if (!m_chooser)
        m_chooser = new frmSelMol(ws, services, m_host.owner);
    m_chooser->List1->clear();
    m_chooser->List1->addItems(listing.names);
    if (listing.damaged)
        services.message(PartlyDamaged);

    services.showModal(m_chooser);

    if (!m_chooser || m_chooser->closedByBox()) {
        // The close box leaves everything as it was; the chooser is made anew next time.
        discardIfClosed(m_chooser);
        return;
    }
    if (ws.ChoiceCancelled != 0) {
        ws.ChoiceCancelled = 0;
        // The molecule is gone, so is its picture and any half-made bond.
        if (m_host.forgetMolecule)
            m_host.forgetMolecule();
        m_host.renderer.surface().clear();
        return;
    }
    const int chosen = m_chooser->ListIndex() + 1;
    if (chosen == 0)
        return;

    // Whatever goes wrong now, the molecule on the canvas stays.
    const std::optional<libraryfile::LoadedRecord> record = libraryfile::readLibraryRecord(path, chosen);
    if (!record) {
        // The file changed since it was listed.
        services.message(UnknownStructure);
        return;
    }
    if (record->damaged) {
        services.message(DamagedMolecule);
        return;
    }

    ws.ResetAtoms();
    ws.AtomCount = record->count;
    for (int j = 1; j <= record->count; ++j) {
        ws.AtomSymbol[j] = record->symbols[j];
        for (int k = 1; k <= record->count; ++k)
            ws.TargetBonds[j][k] = record->bonds[j][k];
    }
    if (m_host.forgetMolecule)
        m_host.forgetMolecule();
    LayoutAtoms();
}

void Mol::LayoutAtoms()
{
    MoleculeWorkspace& ws = m_host.state.Workspace;
    DrawingSurface& canvas = m_host.renderer.surface();
    canvas.clear();

    // Rows along the bottom edge, 2.5 radii apart both ways. An atom whose
    // circle would cross the right edge starts the next row up, so that a
    // long molecule stays within sight and reach; the first row stands where
    // the one row always has. Each row takes at least one atom.
    const double radius = ws.AtomRadius;
    const double width = canvas.widthTwips();
    float y = numeric::toSingle(canvas.heightTwips() - 2.0 * radius);
    float x = 0.0f;
    for (int i = 1; i <= ws.AtomCount; ++i) {
        float next = numeric::toSingle(double(x) + 2.5 * radius);
        if (x != 0.0f && double(next) + radius > width) {
            y = numeric::toSingle(double(y) - 2.5 * radius);
            x = 0.0f;
            next = numeric::toSingle(double(x) + 2.5 * radius);
        }
        ws.AtomX[i] = next;
        x = next;
        ws.AtomY[i] = y;
    }
    for (int i = 1; i <= ws.AtomCount; ++i)
        m_host.renderer.DrawAtom(ws.AtomX[i], ws.AtomY[i], ws.AtomSymbol[i]);
}
