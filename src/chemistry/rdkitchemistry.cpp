// The one file that includes the toolkit's headers. Every exception of the
// toolkit ends here, as a result with a Russian reason.
#include "chemistry/chemistry.h"

#include <QtGlobal>

#include <GraphMol/Depictor/RDDepictor.h>
#include <GraphMol/FileParsers/FileParsers.h>
#include <GraphMol/GraphMol.h>
#include <GraphMol/MolOps.h>
#include <GraphMol/SanitException.h>
#include <GraphMol/SmilesParse/SmilesParse.h>
#include <GraphMol/SmilesParse/SmilesWrite.h>
#include <RDGeneral/RDLog.h>

#include <cmath>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>

namespace chemistry {
namespace {

constexpr int LastElement = 18; // Ar

QString fromStd(const std::string& s)
{
    return QString::fromStdString(s).trimmed();
}

int bondOrder(const Molecule& m, int i, int j)
{
    return std::max(m.bonds[i][j], m.bonds[j][i]);
}

// The workspace's molecule as the toolkit's, hydrogens as atoms and nothing
// implicit, so that it is the molecule as drawn. Self-bonds are left out.
std::unique_ptr<RDKit::RWMol> toToolkit(const Molecule& m, bool withCoordinates)
{
    auto mol = std::make_unique<RDKit::RWMol>();
    const RDKit::PeriodicTable* table = RDKit::PeriodicTable::getTable();
    for (int i = 1; i <= m.atomCount; ++i) {
        const std::string symbol = m.symbols[i].trimmed().toStdString();
        int z = 0;
        try {
            z = symbol.empty() ? 0 : table->getAtomicNumber(symbol);
        } catch (...) {
            z = 0; // an unknown symbol: a dummy atom keeps the numbering
        }
        auto* atom = new RDKit::Atom(z);
        atom->setNoImplicit(true);
        mol->addAtom(atom, false, true);
    }
    for (int i = 1; i <= m.atomCount; ++i)
        for (int j = i + 1; j <= m.atomCount; ++j) {
            const int order = bondOrder(m, i, j);
            if (order <= 0)
                continue;
            const auto type = order == 1 ? RDKit::Bond::SINGLE
                : order == 2             ? RDKit::Bond::DOUBLE
                                         : RDKit::Bond::TRIPLE;
            mol->addBond(static_cast<unsigned>(i - 1), static_cast<unsigned>(j - 1), type);
        }
    if (withCoordinates) {
        auto* conf = new RDKit::Conformer(mol->getNumAtoms());
        conf->set3D(false);
        for (int i = 1; i <= m.atomCount; ++i)
            conf->setAtomPos(static_cast<unsigned>(i - 1), RDGeom::Point3D(m.x[i], m.y[i], 0.0));
        mol->addConformer(conf, true);
    }
    mol->setProp(RDKit::common_properties::_Name, m.title.toStdString());
    return mol;
}

// Full checks where the molecule passes them; ring information only where it
// does not (a carbon with five bonds, a bonded noble gas).
// Aromatic rings are marked so only where asked (SMILES writes them so).
void prepare(RDKit::RWMol& mol, bool aromatic = false)
{
    try {
        RDKit::RWMol copy(mol);
        unsigned failed = 0;
        RDKit::MolOps::sanitizeMol(copy, failed,
            aromatic ? RDKit::MolOps::SANITIZE_ALL
                     : RDKit::MolOps::SANITIZE_ALL ^ RDKit::MolOps::SANITIZE_SETAROMATICITY);
        mol = copy;
        return;
    } catch (...) {
    }
    mol.updatePropertyCache(false);
    RDKit::MolOps::findSSSR(mol);
}

// The toolkit's logs are shared by every thread, and the model in space
// builds on a thread of its own while a reading may run here: swapping a
// log's stream for a reading would let the other thread write into a stream
// that is gone. So the error log writes, for good, into one stream that keeps
// only what the thread of the running reading writes, and drops the rest.
// Not a thread_local string: in the MinGW build a thread_local with a
// destructor runs it on freed memory when its thread ends, and the program
// then never exits.
struct LogCapture {
    std::mutex mutex;
    std::optional<std::thread::id> thread; // of the reading that listens
    std::string text;
};

LogCapture& logCapture()
{
    static LogCapture* capture = new LogCapture; // written to until the very end
    return *capture;
}

class ThreadLogBuffer final : public std::streambuf {
protected:
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            const char one = traits_type::to_char_type(c);
            append(&one, 1);
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        append(s, static_cast<size_t>(n));
        return n;
    }

private:
    static void append(const char* s, size_t n)
    {
        LogCapture& capture = logCapture();
        std::lock_guard lock(capture.mutex);
        if (capture.thread != std::this_thread::get_id())
            return;
        constexpr size_t Keep = 16 * 1024; // a long reading must not grow it without end
        capture.text.append(s, n);
        if (capture.text.size() > 2 * Keep)
            capture.text.erase(0, capture.text.size() - Keep);
    }
};

// Where the error log writes; the other logs write nowhere. Neither is ever
// destroyed, since the toolkit's logs flush them as the program ends.
std::ostream& nowhere()
{
    static std::ostream* stream = new std::ostream(nullptr);
    return *stream;
}

std::ostream& threadLog()
{
    static std::ostream* stream = new std::ostream(new ThreadLogBuffer);
    return *stream;
}

// What the toolkit's error log says while one reading runs on this thread.
class CapturedLog {
public:
    CapturedLog() { listen(std::this_thread::get_id()); }
    ~CapturedLog() { listen(std::nullopt); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    // The last line the toolkit wrote, without its time stamp.
    QString lastLine() const
    {
        QString text;
        {
            LogCapture& capture = logCapture();
            std::lock_guard lock(capture.mutex);
            text = QString::fromStdString(capture.text).trimmed();
        }
        QString line = text.section(u'\n', -1).trimmed();
        const int stamp = line.indexOf(QStringLiteral("] "));
        if (line.startsWith(u'[') && stamp > 0)
            line = line.mid(stamp + 2);
        return line;
    }

private:
    static void listen(std::optional<std::thread::id> thread)
    {
        LogCapture& capture = logCapture();
        std::lock_guard lock(capture.mutex);
        capture.thread = thread;
        capture.text = std::string();
    }
};

std::mutex readMutex;

MoleculeResult refused(const QString& reason, const QString& detail = {})
{
    MoleculeResult r;
    r.reason = reason;
    r.detail = detail;
    return r;
}

// What the workspace cannot hold, checked on the toolkit's molecule.
QString refusal(const RDKit::ROMol& mol)
{
    for (const RDKit::Atom* atom : mol.atoms()) {
        const int z = atom->getAtomicNum();
        if (z < 1 || z > LastElement) {
            const QString symbol = z < 1 ? QStringLiteral("*") : fromStd(atom->getSymbol());
            return QStringLiteral("В молекуле есть элемент %1: программа знает только элементы от H до Ar.").arg(symbol);
        }
    }
    for (const RDKit::Atom* atom : mol.atoms()) {
        if (atom->getFormalCharge() != 0)
            return QStringLiteral("В молекуле есть заряженный атом (%1): программа строит только нейтральные молекулы.")
                .arg(fromStd(atom->getSymbol()));
        if (atom->getIsotope() != 0)
            return QStringLiteral("В молекуле указан изотоп (%1%2): программа не различает изотопы.")
                .arg(atom->getIsotope()).arg(fromStd(atom->getSymbol()));
        if (atom->getNumRadicalElectrons() != 0)
            return QStringLiteral("В молекуле есть радикал (%1): программа строит только молекулы без неспаренных электронов.")
                .arg(fromStd(atom->getSymbol()));
    }
    return {};
}

QString bondRefusal(const RDKit::ROMol& mol)
{
    for (const RDKit::Bond* bond : mol.bonds()) {
        const auto type = bond->getBondType();
        if (type != RDKit::Bond::SINGLE && type != RDKit::Bond::DOUBLE && type != RDKit::Bond::TRIPLE)
            return QStringLiteral("В молекуле есть связь, которую нельзя представить одинарной, двойной или тройной.");
        if (bond->getBeginAtomIdx() == bond->getEndAtomIdx())
            return QStringLiteral("В молекуле есть связь атома с самим собой.");
    }
    return {};
}

QString tooMany(unsigned atoms)
{
    return QStringLiteral("В молекуле вместе с атомами водорода %1 атомов, а на холсте помещается не больше %2.")
        .arg(atoms)
        .arg(MaxAtoms);
}

// The toolkit's molecule, already checked, as the workspace's.
Molecule fromToolkit(const RDKit::ROMol& mol)
{
    Molecule m;
    m.atomCount = static_cast<int>(mol.getNumAtoms());
    for (const RDKit::Atom* atom : mol.atoms())
        m.symbols[atom->getIdx() + 1] = fromStd(atom->getSymbol());
    for (const RDKit::Bond* bond : mol.bonds()) {
        const int i = static_cast<int>(bond->getBeginAtomIdx()) + 1;
        const int j = static_cast<int>(bond->getEndAtomIdx()) + 1;
        const int order = bond->getBondType() == RDKit::Bond::TRIPLE ? 3
            : bond->getBondType() == RDKit::Bond::DOUBLE            ? 2
                                                                    : 1;
        m.bonds[i][j] = m.bonds[j][i] = static_cast<int16_t>(order);
    }
    if (mol.getNumConformers() > 0) {
        const RDKit::Conformer& conf = mol.getConformer();
        bool any = false;
        bool spatial = false;
        for (int i = 1; i <= m.atomCount; ++i) {
            const RDGeom::Point3D& p = conf.getAtomPos(static_cast<unsigned>(i - 1));
            m.x[i] = p.x;
            m.y[i] = p.y;
            m.z[i] = p.z;
            any = any || p.x != 0.0 || p.y != 0.0 || p.z != 0.0;
            spatial = spatial || std::abs(p.z) > 1e-4;
        }
        if (any)
            m.coordinates = spatial || conf.is3D() ? Molecule::Coordinates::Spatial : Molecule::Coordinates::Flat;
    }
    std::string name;
    if (mol.getPropIfPresent(RDKit::common_properties::_Name, name))
        m.title = fromStd(name);
    return m;
}

QString cannotKekulize()
{
    return QStringLiteral("Ароматическую систему молекулы нельзя представить одинарными и двойными связями.");
}

// Checked, then hydrogens made atoms (placed beside their atoms when there
// are coordinates), aromatic rings made single and double bonds. Valences
// are the teacher's business, as on the canvas: a molecule the toolkit
// cannot check comes in with ring information only.
MoleculeResult finish(RDKit::RWMol& mol)
{
    if (mol.getNumAtoms() == 0)
        return refused(QStringLiteral("В молекуле нет ни одного атома."));
    if (QString why = refusal(mol); !why.isEmpty())
        return refused(why);
    try {
        RDKit::MolOps::sanitizeMol(mol);
    } catch (const RDKit::KekulizeException& e) {
        return refused(cannotKekulize(), fromStd(e.what()));
    } catch (...) {
        mol.updatePropertyCache(false);
        RDKit::MolOps::findSSSR(mol);
    }
    if (QString why = refusal(mol); !why.isEmpty()) // radicals are known only now
        return refused(why);
    try {
        RDKit::MolOps::Kekulize(mol, true);
    } catch (const std::exception& e) {
        return refused(cannotKekulize(), fromStd(e.what()));
    }
    if (QString why = bondRefusal(mol); !why.isEmpty())
        return refused(why);
    unsigned withHydrogens = 0;
    for (const RDKit::Atom* atom : mol.atoms())
        withHydrogens += 1 + atom->getTotalNumHs();
    if (withHydrogens > static_cast<unsigned>(MaxAtoms))
        return refused(tooMany(withHydrogens));
    RDKit::MolOps::addHs(mol, false, mol.getNumConformers() > 0);
    if (mol.getNumAtoms() > static_cast<unsigned>(MaxAtoms))
        return refused(tooMany(mol.getNumAtoms()));
    MoleculeResult r;
    r.ok = true;
    r.molecule = fromToolkit(mol);
    return r;
}

// One reading by the toolkit: `parse` gives its molecule, or none when the
// toolkit could not read it. Every way it fails is a refusal that begins with
// `unreadable`, the toolkit's own words on the second line.
template <typename Parse> MoleculeResult read(const QString& unreadable, Parse parse)
{
    std::lock_guard lock(readMutex);
    CapturedLog log;
    try {
        const std::unique_ptr<RDKit::RWMol> mol = parse();
        if (!mol)
            return refused(unreadable, log.lastLine());
        return finish(*mol);
    } catch (const std::exception& e) {
        return refused(unreadable, fromStd(e.what()));
    } catch (...) {
        return refused(unreadable);
    }
}

class RdkitChemistry final : public Chemistry {
public:
    RdkitChemistry()
    {
        RDLog::InitLogs();
        for (const RDLogger& log : { rdErrorLog, rdWarningLog, rdInfoLog, rdDebugLog, rdStatusLog, rdAppLog })
            if (log)
                log->dp_dest = &nowhere();
        if (rdErrorLog)
            rdErrorLog->dp_dest = &threadLog();
    }

    Drawing draw(const Molecule& m) override
    {
        Drawing d;
        std::lock_guard lock(readMutex);
        try {
            auto mol = toToolkit(m, false);
            prepare(*mol);
            RDDepict::compute2DCoords(*mol, nullptr, true);
            const RDKit::Conformer& conf = mol->getConformer();
            for (int i = 1; i <= m.atomCount; ++i) {
                const RDGeom::Point3D& p = conf.getAtomPos(static_cast<unsigned>(i - 1));
                if (!std::isfinite(p.x) || !std::isfinite(p.y))
                    throw std::runtime_error("not a finite coordinate");
                d.x[i] = p.x;
                d.y[i] = p.y;
            }
            d.ok = true;
        } catch (const std::exception& e) {
            d.reason = QStringLiteral("Молекулу не удалось нарисовать: %1").arg(fromStd(e.what()));
        } catch (...) {
            d.reason = QStringLiteral("Молекулу не удалось нарисовать.");
        }
        return d;
    }

    MoleculeResult fromSmiles(const QString& smiles) override
    {
        const QString text = smiles.trimmed();
        if (text.isEmpty())
            return refused(QStringLiteral("Строка SMILES пуста."));
        return read(QStringLiteral("Строку SMILES не удалось прочитать."), [&] {
            RDKit::SmilesParserParams params;
            params.removeHs = false;
            params.sanitize = false;
            params.allowCXSMILES = false;
            params.parseName = false;
            return std::unique_ptr<RDKit::RWMol>(RDKit::SmilesToMol(text.toStdString(), params));
        });
    }

    MoleculeResult fromMolBlock(const QByteArray& block) override
    {
        return read(QStringLiteral("Файл MDL не удалось прочитать."), [&] {
            return std::unique_ptr<RDKit::RWMol>(RDKit::MolBlockToMol(block.toStdString(), false, false, true));
        });
    }

    TextResult toSmiles(const Molecule& m) override
    {
        TextResult r;
        try {
            auto mol = toToolkit(m, false);
            prepare(*mol, true);
            RDKit::MolOps::RemoveHsParameters ps;
            ps.removeDefiningBondStereo = true;
            RDKit::MolOps::removeHs(*mol, ps, false);
            mol->updatePropertyCache(false);
            r.text = QByteArray::fromStdString(RDKit::MolToSmiles(*mol));
            r.ok = true;
        } catch (const std::exception& e) {
            r.reason = QStringLiteral("SMILES не удалось составить: %1").arg(fromStd(e.what()));
        } catch (...) {
            r.reason = QStringLiteral("SMILES не удалось составить.");
        }
        return r;
    }

    TextResult toMolBlock(const Molecule& m) override
    {
        TextResult r;
        try {
            auto mol = toToolkit(m, true);
            mol->updatePropertyCache(false);
            r.text = QByteArray::fromStdString(RDKit::MolToMolBlock(*mol, false, -1, false, false));
            r.ok = true;
        } catch (const std::exception& e) {
            r.reason = QStringLiteral("Файл MOL не удалось составить: %1").arg(fromStd(e.what()));
        } catch (...) {
            r.reason = QStringLiteral("Файл MOL не удалось составить.");
        }
        return r;
    }

    Geometry3d geometry3d(const Molecule& m) override { return computeGeometry3d(m); }
};

} // namespace
} // namespace chemistry

extern "C" Q_DECL_EXPORT chemistry::Chemistry* mol_chemistry_create(int interfaceVersion)
{
    if (interfaceVersion != chemistry::InterfaceVersion)
        return nullptr;
    try {
        static chemistry::RdkitChemistry instance;
        return &instance;
    } catch (...) {
        return nullptr;
    }
}
