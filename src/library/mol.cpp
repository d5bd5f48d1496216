#include "library/mol.h"

#include "library/frmselmol.h"
#include "library/libraryfile.h"
#include "library/recordlayout.h"
#include "windowservices/commondialog.h"
#include "windowservices/windowservices.h"
#include "workspace/canvasrenderer.h"
#include "workspace/drawingsurface.h"
#include "workspace/moleculeworkspace.h"
#include "workspace/moleculesnapshot.h"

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

std::optional<libraryfile::LoadedRecord> Mol::chooseRecord(OnCancel onCancel)
{
    MoleculeWorkspace& ws = m_host.state.Workspace;
    WindowServices& services = m_host.services;
    CommonDialog& dialog = m_host.dialog;

    dialog.Filter = molFilter();
    dialog.ShowOpen();
    const QString path = dialog.FileName;
    if (path.isEmpty())
        return std::nullopt;

    // The first pass only lists names; the workspace is touched once a
    // complete record has been read.
    const libraryfile::Listing listing = libraryfile::listLibrary(path);
    if (listing.status == libraryfile::OpenStatus::CannotOpen) {
        services.message(CannotOpen);
        return std::nullopt;
    }
    if (listing.status == libraryfile::OpenStatus::NotLibrary) {
        services.message(UnknownStructure);
        return std::nullopt;
    }

    if (!m_chooser)
        m_chooser = new frmSelMol(ws, services, m_host.owner);
    m_chooser->List1->clear();
    m_chooser->List1->addItems(listing.names);
    if (listing.damaged)
        services.message(PartlyDamaged);

    // The chooser's cancel empties the workspace.
    std::optional<MoleculeSnapshot> kept;
    if (onCancel == OnCancel::Keep)
        kept = MoleculeSnapshot::of(ws);
    services.showModal(m_chooser);

    if (!m_chooser || m_chooser->closedByBox()) {
        // The close box leaves everything as it was; the chooser is made anew next time.
        discardIfClosed(m_chooser);
        return std::nullopt;
    }
    if (ws.ChoiceCancelled != 0) {
        ws.ChoiceCancelled = 0;
        if (kept) {
            // A teacher's molecule, perhaps unsaved, and its history stay
            // as they were; so does its picture, which the cancel left alone.
            kept->restoreTo(ws);
            return std::nullopt;
        }
        // The molecule is gone, so is its picture and any half-made bond.
        if (m_host.forgetMolecule)
            m_host.forgetMolecule();
        m_host.renderer.ClearCanvas();
        return std::nullopt;
    }
    const int chosen = m_chooser->ListIndex() + 1;
    if (chosen == 0)
        return std::nullopt;

    // Whatever goes wrong now, the molecule on the canvas stays.
    std::optional<libraryfile::LoadedRecord> record = libraryfile::readLibraryRecord(path, chosen);
    if (!record) {
        // The file changed since it was listed.
        services.message(UnknownStructure);
        return std::nullopt;
    }
    if (record->damaged) {
        services.message(DamagedMolecule);
        return std::nullopt;
    }
    return record;
}

void Mol::takeRecord(const libraryfile::LoadedRecord& record, bool withBonds)
{
    MoleculeWorkspace& ws = m_host.state.Workspace;
    ws.ResetAtoms();
    ws.AtomCount = record.count;
    for (int j = 1; j <= record.count; ++j) {
        ws.AtomSymbol[j] = record.symbols[j];
        for (int k = 1; k <= record.count; ++k) {
            ws.TargetBonds[j][k] = record.bonds[j][k];
            if (withBonds)
                ws.Bonds[j][k] = record.bonds[j][k];
        }
    }
    if (m_host.forgetMolecule)
        m_host.forgetMolecule();
}

void Mol::LoadMolecule()
{
    const std::optional<libraryfile::LoadedRecord> record = chooseRecord(OnCancel::Empty);
    if (!record)
        return;
    takeRecord(*record, false);
    LayoutAtoms();
}

void Mol::OpenForEdit()
{
    const std::optional<libraryfile::LoadedRecord> record = chooseRecord(OnCancel::Keep);
    if (!record)
        return;
    placeForEdit(*record);
}

void Mol::placeForEdit(const libraryfile::LoadedRecord& record, const recordlayout::Places* given)
{
    takeRecord(record, true);
    MoleculeWorkspace& ws = m_host.state.Workspace;
    DrawingSurface& canvas = m_host.renderer.surface();
    const recordlayout::Places places = given ? *given
        : recordlayout::drawRecord(ws.AtomCount, ws.AtomSymbol, ws.Bonds, ws.AtomRadius, canvas.widthTwips(),
              canvas.heightTwips());
    for (int i = 1; i <= ws.AtomCount; ++i) {
        ws.AtomX[i] = places.x[i];
        ws.AtomY[i] = places.y[i];
    }
    // The editor has forgotten its highlight; the repaint's is not one.
    int32_t markX = 0;
    int32_t markY = 0;
    m_host.renderer.RepaintCanvas(markX, markY);
}

int Mol::chooseName(const QStringList& names)
{
    MoleculeWorkspace& ws = m_host.state.Workspace;
    if (!m_chooser)
        m_chooser = new frmSelMol(ws, m_host.services, m_host.owner);
    m_chooser->List1->clear();
    m_chooser->List1->addItems(names);
    // The chooser's cancel empties the workspace; here it keeps it.
    const MoleculeSnapshot kept = MoleculeSnapshot::of(ws);
    m_host.services.showModal(m_chooser);
    if (!m_chooser || m_chooser->closedByBox()) {
        discardIfClosed(m_chooser);
        return -1;
    }
    if (ws.ChoiceCancelled != 0) {
        ws.ChoiceCancelled = 0;
        kept.restoreTo(ws);
        return -1;
    }
    return m_chooser->ListIndex();
}

void Mol::LayoutAtoms()
{
    MoleculeWorkspace& ws = m_host.state.Workspace;
    DrawingSurface& canvas = m_host.renderer.surface();
    m_host.renderer.ClearCanvas();

    // Rows along the bottom edge, so that a long molecule stays within sight
    // and reach; the first row stands where the one row always has.
    recordlayout::Places places;
    recordlayout::placeInRows(ws.AtomCount, ws.AtomRadius, canvas.widthTwips(), canvas.heightTwips(), places);
    for (int i = 1; i <= ws.AtomCount; ++i) {
        ws.AtomX[i] = places.x[i];
        ws.AtomY[i] = places.y[i];
    }
    for (int i = 1; i <= ws.AtomCount; ++i)
        m_host.renderer.DrawAtom(ws.AtomX[i], ws.AtomY[i], ws.AtomSymbol[i]);
}
