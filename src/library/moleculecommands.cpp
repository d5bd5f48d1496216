/*
 * Turns SMILES and MDL text into the canvas molecule, and turns the canvas molecule or a whole
 * library into Molfile text, SMILES or an SD file. Incoming molecules pass through asRecord and
 * are placed by Mol::placeForEdit. Outgoing ones pass through asMolecule and placesToAngstroms.
 * Every command except MDL import fetches the chemistry module through chemistryOrSay before any
 * dialog and stops when it is missing; MDL import does so after its file has been read and found
 * to hold records. m_startDir holds the folder of the last chosen file, starting at the home
 * folder, for the next dialog.
 */
#include "library/moleculecommands.h"

#include "chemistry/chemistry.h"
#include "chemistry/chemistryloader.h"
#include "library/libraryfile.h"
#include "library/mdlfile.h"
#include "library/mol.h"
#include "library/recordlayout.h"
#include "windowservices/replacequestion.h"
#include "windowservices/windowservices.h"
#include "workspace/moleculeworkspace.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Larger files are no molecules a lesson needs, and would only fill memory.
constexpr qint64 LargestMdlFile = 256 * 1024 * 1024;

const QString CannotOpen = QStringLiteral("Не удалось открыть файл!");

// The chemistry module, or a message saying why there is none.
chemistry::Chemistry* chemistryOrSay(WindowServices& services)
{
    // When instance gives no module, the reason it filled in is what the user sees.
    QString reason;
    chemistry::Chemistry* chem = chemistry::instance(&reason);
    if (!chem)
        services.message(reason);
    return chem;
}

// The detail goes in its own part of the message only when there is one.
void sayRefusal(WindowServices& services, const chemistry::MoleculeResult& r)
{
    if (r.detail.isEmpty())
        services.message(r.reason);
    else
        services.messageWithDetails(r.reason, r.detail);
}

// The count is clamped to 0..MaxAtoms so the 1-based loops stay within the arrays; index 0 is left
// unused.
libraryfile::LoadedRecord asRecord(const chemistry::Molecule& m)
{
    libraryfile::LoadedRecord r;
    r.count = int16_t(std::clamp(m.atomCount, 0, MaxAtoms));
    r.name = m.title;
    for (int i = 1; i <= r.count; ++i) {
        r.symbols[i] = m.symbols[i];
        for (int j = 1; j <= r.count; ++j)
            r.bonds[i][j] = m.bonds[i][j];
    }
    return r;
}

// Each bond takes the larger of its two directions, so bonds[2][1] = 1 with bonds[1][2] = 0 gives
// 1 both ways; an atom's bond to itself is always 0.
chemistry::Molecule asMolecule(int n, const std::array<QString, MaxAtoms + 1>& symbols, const BondMatrix& bonds)
{
    chemistry::Molecule m;
    m.atomCount = std::clamp(n, 0, MaxAtoms);
    for (int i = 1; i <= m.atomCount; ++i) {
        m.symbols[i] = symbols[i];
        for (int j = 1; j <= m.atomCount; ++j)
            m.bonds[i][j] = i == j ? int16_t(0) : std::max(bonds[i][j], bonds[j][i]);
    }
    return m;
}

// Canvas places (twips, y downward) as Angstroms (y upward).
void placesToAngstroms(chemistry::Molecule& m, const float* x, const float* y, double radius)
{
    // y is negated because the canvas's y grows downward. With k = 0.01, a place (200, 300)
    // becomes (2, -3); a radius of zero or less makes k 0 and puts every atom at the origin.
    const double k = mdlfile::angstromsPerTwip(radius);
    for (int i = 1; i <= m.atomCount; ++i) {
        m.x[i] = double(x[i]) * k;
        m.y[i] = -double(y[i]) * k;
    }
    m.coordinates = chemistry::Molecule::Coordinates::Flat;
}

// The median bond of a molecule's own flat coordinates, or 0 without bonds.
double medianBond(const chemistry::Molecule& m)
{
    // Only pairs with i < j are taken, so each bond is measured once.
    std::vector<double> lengths;
    for (int i = 1; i <= m.atomCount; ++i)
        for (int j = i + 1; j <= m.atomCount; ++j)
            if (m.bonds[i][j] != 0)
                lengths.push_back(std::hypot(m.x[i] - m.x[j], m.y[i] - m.y[j]));
    if (lengths.empty())
        return 0.0;
    // With an even count the upper of the two middle lengths is taken: lengths 1, 2, 3, 4 give
    // index 2, the length 3.
    std::nth_element(lengths.begin(), lengths.begin() + lengths.size() / 2, lengths.end());
    return lengths[lengths.size() / 2];
}

QString writeFault(const QString& path)
{
    // Only the file's name goes in the message, not its folder.
    return QStringLiteral("Не удалось записать файл «%1».").arg(QFileInfo(path).fileName());
}

} // namespace

MoleculeCommands::MoleculeCommands(Host host, QObject* parent)
    : QObject(parent), m_host(std::move(host)), m_startDir(QDir::homePath())
{
    // The enabled state is refreshed each time the menu opens, and once below so the items start
    // right.
    connect(m_host.menu, &QMenu::aboutToShow, this, &MoleculeCommands::updateEnabled);
    connect(m_host.fromSmiles, &QAction::triggered, this, &MoleculeCommands::fromSmiles);
    connect(m_host.importMdl, &QAction::triggered, this, &MoleculeCommands::importMdl);
    connect(m_host.exportMol, &QAction::triggered, this, &MoleculeCommands::exportMol);
    connect(m_host.copySmiles, &QAction::triggered, this, &MoleculeCommands::copySmiles);
    connect(m_host.exportLibrary, &QAction::triggered, this, &MoleculeCommands::exportLibrary);
    updateEnabled();
}

bool MoleculeCommands::hasAtoms() const
{
    return m_host.state.Workspace.AtomCount > 0;
}

void MoleculeCommands::updateEnabled()
{
    m_host.exportMol->setEnabled(hasAtoms());
    m_host.copySmiles->setEnabled(hasAtoms());
}

void MoleculeCommands::fromSmiles()
{
    const QString smiles = m_host.services.inputBox(
        QStringLiteral("Строка SMILES (например, CCO — этанол, c1ccccc1 — бензол):"));
    // A blank or cancelled prompt ends the command without a message.
    if (smiles.trimmed().isEmpty())
        return;
    placeSmiles(smiles);
}

bool MoleculeCommands::placeSmiles(const QString& smiles)
{
    chemistry::Chemistry* chem = chemistryOrSay(m_host.services);
    if (!chem)
        return false;
    const chemistry::MoleculeResult r = chem->fromSmiles(smiles);
    if (!r.ok) {
        sayRefusal(m_host.services, r);
        return false;
    }
    // placeForEdit is given no places here, so it draws the molecule itself.
    m_host.mol.placeForEdit(asRecord(r.molecule));
    return true;
}

void MoleculeCommands::importMdl()
{
    const QString path
        = m_host.services.fileDialog(WindowServices::FileAction::Open, mdlFilter(), m_startDir);
    if (path.isEmpty())
        return;
    // The folder is remembered only once a file has been chosen.
    m_startDir = QFileInfo(path).absolutePath();
    importMdlFile(path);
}

bool MoleculeCommands::importMdlFile(const QString& path)
{
    WindowServices& services = m_host.services;
    QFile file(path);
    // Folders are refused before any attempt to open them.
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        services.message(CannotOpen);
        return false;
    }
    // The size is checked before readAll, so an oversized file is never read into memory.
    if (file.size() > LargestMdlFile) {
        services.message(QStringLiteral("Файл слишком велик для файла MDL с молекулами урока."));
        return false;
    }
    const QByteArray text = file.readAll();
    file.close();
    // The program's own libraries are turned away here; the message names the command that opens
    // them.
    if (mdlfile::isOurLibrary(text)) {
        services.message(QStringLiteral(
            "Это библиотека программы, а не файл MDL: откройте её командой «Открыть для правки…» меню «Правка»."));
        return false;
    }
    const mdlfile::Listing listing = mdlfile::list(text);
    // A text that is all blank yields no records.
    if (listing.records.empty()) {
        services.message(QStringLiteral("В файле нет ни одной молекулы."));
        return false;
    }
    // The module is loaded only after the file has proved to hold records, so an empty or wrong
    // file gets its own message first.
    chemistry::Chemistry* chem = chemistryOrSay(services);
    if (!chem)
        return false;
    int chosen = 0;
    // A lone record goes in without the chooser; chooseName gives -1 for a cancel, and the range
    // check also guards the index used next.
    if (listing.records.size() > 1) {
        chosen = m_host.mol.chooseName(listing.titles);
        if (chosen < 0 || chosen >= int(listing.records.size()))
            return false;
    }
    const auto [offset, length] = listing.records[size_t(chosen)];
    chemistry::MoleculeResult r = chem->fromMolBlock(text.mid(offset, length));
    if (!r.ok) {
        sayRefusal(services, r);
        return false;
    }
    const libraryfile::LoadedRecord record = asRecord(r.molecule);
    // The file's own flat drawing, where it keeps the canvas's promises.
    std::optional<recordlayout::Places> places;
    // The file's own drawing is used only when flat. Its median bond gives fitDrawing the file's
    // scale; a lone atom gets scale 1.0. Any other molecule without bonds, or without flat
    // coordinates, is left to placeForEdit's own drawing.
    if (r.molecule.coordinates == chemistry::Molecule::Coordinates::Flat) {
        const double bond = medianBond(r.molecule);
        if (bond > 0.0 || r.molecule.atomCount == 1)
            places = recordlayout::fitDrawing(record.count, record.bonds, r.molecule.x, r.molecule.y,
                bond > 0.0 ? bond : 1.0, m_host.state.Workspace.AtomRadius, m_host.canvasWidth(),
                m_host.canvasHeight());
    }
    m_host.mol.placeForEdit(record, places ? &*places : nullptr);
    return true;
}

void MoleculeCommands::exportMol()
{
    // The check repeats updateEnabled's, since the items' state is refreshed only when the menu
    // opens.
    if (!hasAtoms())
        return;
    WindowServices& services = m_host.services;
    chemistry::Chemistry* chem = chemistryOrSay(services);
    if (!chem)
        return;
    const MoleculeWorkspace& ws = m_host.state.Workspace;
    chemistry::Molecule m = asMolecule(ws.AtomCount, ws.AtomSymbol, ws.Bonds);
    placesToAngstroms(m, ws.AtomX.data(), ws.AtomY.data(), ws.AtomRadius);
    m.title = QStringLiteral("Собери молекулу");
    // The Molfile is made before the dialog, so a refusal ends the command before any file is
    // chosen.
    const chemistry::TextResult block = chem->toMolBlock(m);
    if (!block.ok) {
        services.message(block.reason);
        return;
    }
    int filter = 0;
    const QString path = services.saveFileDialog(
        QStringLiteral("Экспорт в файл MOL"), { QStringLiteral("Файлы MOL (*.mol)") }, filter, m_startDir);
    if (path.isEmpty())
        return;
    m_startDir = QFileInfo(path).absolutePath();
    // A false answer ends the command with the existing file untouched.
    if (!confirmReplace(services, path))
        return;
    QSaveFile out(path);
    // A short write counts as failure, and QSaveFile replaces the file only on a successful
    // commit.
    if (!out.open(QIODevice::WriteOnly) || out.write(block.text) != block.text.size() || !out.commit())
        services.message(writeFault(path));
}

void MoleculeCommands::copySmiles()
{
    if (!hasAtoms())
        return;
    chemistry::Chemistry* chem = chemistryOrSay(m_host.services);
    if (!chem)
        return;
    const MoleculeWorkspace& ws = m_host.state.Workspace;
    const chemistry::TextResult smiles = chem->toSmiles(asMolecule(ws.AtomCount, ws.AtomSymbol, ws.Bonds));
    if (!smiles.ok) {
        m_host.services.message(smiles.reason);
        return;
    }
    const QString text = QString::fromUtf8(smiles.text);
    QGuiApplication::clipboard()->setText(text);
    // The note is optional; without one the clipboard is still set.
    if (m_host.note)
        m_host.note(QStringLiteral("SMILES: ") + text);
}

void MoleculeCommands::exportLibrary()
{
    WindowServices& services = m_host.services;
    const QString source = services.fileDialog(WindowServices::FileAction::Open, Mol::molFilter(), m_startDir);
    if (source.isEmpty())
        return;
    m_startDir = QFileInfo(source).absolutePath();
    // The source is checked before the chemistry module and before anything is converted.
    const libraryfile::Listing listing = libraryfile::listLibrary(source);
    if (listing.status == libraryfile::OpenStatus::CannotOpen) {
        services.message(CannotOpen);
        return;
    }
    if (listing.status == libraryfile::OpenStatus::NotLibrary) {
        services.message(QStringLiteral("Я не знаю этой структуры!"));
        return;
    }
    chemistry::Chemistry* chem = chemistryOrSay(services);
    if (!chem)
        return;

    // The canvas size is read once, so every record is drawn for the same canvas.
    const double radius = m_host.state.Workspace.AtomRadius;
    const double width = m_host.canvasWidth(), height = m_host.canvasHeight();
    QByteArray sdf;
    int written = 0;
    int left = 0;
    // k runs 1-based over the listed names, as readLibraryRecord counts them; each call opens the
    // file and walks it anew.
    for (int k = 1; k <= int(listing.names.size()); ++k) {
        const std::optional<libraryfile::LoadedRecord> record = libraryfile::readLibraryRecord(source, k);
        // A record that cannot be read, is damaged, or is refused by toMolBlock is counted in left
        // and not written.
        if (!record || record->damaged) {
            ++left;
            continue;
        }
        // Each record is drawn as OpenForEdit would draw it, then converted to Angstroms.
        const recordlayout::Places places
            = recordlayout::drawRecord(record->count, record->symbols, record->bonds, radius, width, height);
        chemistry::Molecule m = asMolecule(record->count, record->symbols, record->bonds);
        placesToAngstroms(m, places.x.data(), places.y.data(), radius);
        m.title = record->name;
        const chemistry::TextResult block = chem->toMolBlock(m);
        if (!block.ok) {
            ++left;
            continue;
        }
        sdf += block.text;
        sdf += "$$$$\n";
        ++written;
    }
    if (listing.damaged)
        ++left; // the listing passed over at least one record

    int filter = 0;
    const QString path = services.saveFileDialog(QStringLiteral("Экспорт библиотеки в SDF"),
        { QStringLiteral("Файлы SDF (*.sdf)") }, filter, m_startDir);
    if (path.isEmpty())
        return;
    // Absolute paths are compared so the source cannot be replaced by the export.
    if (QFileInfo(path).absoluteFilePath() == QFileInfo(source).absoluteFilePath()) {
        services.message(QStringLiteral("Библиотеку нельзя записать поверх неё самой: выберите другое имя."));
        return;
    }
    if (!confirmReplace(services, path))
        return;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(sdf) != sdf.size() || !out.commit()) {
        services.message(writeFault(path));
        return;
    }
    // With five names listed, one record damaged on reading and the listing itself damaged,
    // written is 4 and left is 2.
    QString text = QStringLiteral("В файл «%1» записано молекул: %2.").arg(QFileInfo(path).fileName()).arg(written);
    if (left > 0)
        text += QStringLiteral(" Повреждённые записи пропущены: %1.").arg(left);
    services.message(text);
}
