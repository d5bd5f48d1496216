// Feeds arbitrary bytes to the chemistry module's readers: the first byte
// chooses a SMILES string or an MDL file (listed as the import lists it, its
// first and last records read). Whatever reads is drawn and written back.

#include "chemistry/chemistry.h"
#include "chemistry/chemistryloader.h"
#include "library/mdlfile.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

chemistry::Chemistry& chem()
{
    static chemistry::Chemistry* c = [] {
        QString reason;
        chemistry::Chemistry* made = chemistry::instance(&reason);
        if (!made) {
            std::fprintf(stderr, "fuzz-chemistry: %s\n", qPrintable(reason));
            std::abort();
        }
        return made;
    }();
    return *c;
}

void check(const chemistry::MoleculeResult& r)
{
    if (!r.ok)
        return;
    if (r.molecule.atomCount < 1 || r.molecule.atomCount > MaxAtoms)
        std::abort();
    chem().draw(r.molecule);
    chem().toSmiles(r.molecule);
    chem().toMolBlock(r.molecule);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray text(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    if (data[0] % 2 == 0) {
        check(chem().fromSmiles(QString::fromUtf8(text)));
        return 0;
    }
    const mdlfile::Listing listing = mdlfile::list(text);
    if (listing.records.empty())
        return 0;
    for (size_t k : { size_t(0), listing.records.size() - 1 }) {
        const auto [offset, length] = listing.records[k];
        check(chem().fromMolBlock(text.mid(offset, length)));
    }
    return 0;
}
