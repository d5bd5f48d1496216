/*
 * Builds the sample molecules from a compact text table and serialises them. build turns one entry
 * into a Molecule: numbered heavy atoms, a symmetric matrix of bond orders, and then hydrogens
 * appended to fill each atom's remaining valence. molecules() rebuilds the whole table on every
 * call, keeping the table's order, and libraryBytes writes a molformat header followed by one
 * record per molecule in that order. A malformed entry aborts the process through tableFault
 * rather than producing a partial library.
 */
#include "schoollibrary.h"

#include <QHash>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace schoollibrary {

namespace {

// One line of the table. `atoms` lists the atoms other than the filled-in
// hydrogens; an element drawn with other than its usual valence carries it
// as a suffix ("S6", "P5"). `bonds` joins atoms by their place in that list:
// "1-2" a single bond, "1=2" a double one, "1#2" a triple one. Every atom is
// then given as many hydrogens as its valence still asks for.
struct Entry {
    // UTF-8 text that becomes the molecule's name.
    const char* name;
    const char* atoms;
    const char* bonds;
};

// The position of an entry is the position of its record in the written library.
constexpr Entry Table[] = {
    { "Водород", "H H", "1-2" },
    { "Кислород", "O O", "1=2" },
    { "Хлор", "Cl Cl", "1-2" },
    { "Вода", "O", "" },
    { "Перекись водорода", "O O", "1-2" },
    { "Хлороводород", "Cl", "" },
    { "Фтороводород", "F", "" },
    { "Сероводород", "S", "" },
    { "Аммиак", "N", "" },
    { "Гидразин", "N N", "1-2" },
    { "Фосфин", "P", "" },
    { "Силан", "Si", "" },
    { "Углекислый газ", "C O O", "1=2 1=3" },
    { "Сернистый газ", "S4 O O", "1=2 1=3" },
    { "Серный ангидрид", "S6 O O O", "1=2 1=3 1=4" },
    { "Угольная кислота", "C O O O", "1=2 1-3 1-4" },
    { "Сернистая кислота", "S4 O O O", "1=2 1-3 1-4" },
    { "Серная кислота", "S6 O O O O", "1=2 1=3 1-4 1-5" },
    { "Азотистая кислота", "N O O", "1=2 1-3" },
    { "Фосфорная кислота", "P5 O O O O", "1=2 1-3 1-4 1-5" },
    { "Борная кислота", "B O O O", "1-2 1-3 1-4" },
    { "Метан", "C", "" },
    { "Этан", "C C", "1-2" },
    { "Пропан", "C C C", "1-2 2-3" },
    { "Бутан", "C C C C", "1-2 2-3 3-4" },
    { "Циклогексан", "C C C C C C", "1-2 2-3 3-4 4-5 5-6 6-1" },
    { "Этилен", "C C", "1=2" },
    { "Пропилен", "C C C", "1=2 2-3" },
    { "Дивинил", "C C C C", "1=2 2-3 3=4" },
    { "Бензол", "C C C C C C", "1=2 2-3 3=4 4-5 5=6 6-1" },
    { "Хлорметан", "C Cl", "1-2" },
    { "Хлороформ", "C Cl Cl Cl", "1-2 1-3 1-4" },
    { "Четырёххлористый углерод", "C Cl Cl Cl Cl", "1-2 1-3 1-4 1-5" },
    { "Метанол", "C O", "1-2" },
    { "Этанол", "C C O", "1-2 2-3" },
    { "Этиленгликоль", "C C O O", "1-2 1-3 2-4" },
    { "Глицерин", "C C C O O O", "1-2 2-3 1-4 2-5 3-6" },
    { "Фенол", "C C C C C C O", "1=2 2-3 3=4 4-5 5=6 6-1 1-7" },
    { "Диметиловый эфир", "C O C", "1-2 2-3" },
    { "Формальдегид", "C O", "1=2" },
    { "Уксусный альдегид", "C C O", "1-2 2=3" },
    { "Ацетон", "C C C O", "1-2 2-3 2=4" },
    { "Муравьиная кислота", "C O O", "1=2 1-3" },
    { "Уксусная кислота", "C C O O", "1-2 2=3 2-4" },
    { "Метиламин", "C N", "1-2" },
    { "Мочевина", "C O N N", "1=2 1-3 1-4" },
    { "Глицин", "N C C O O", "1-2 2-3 3=4 3-5" },
    // Triple bonds, appended so that the molecules above keep their places.
    { "Азот", "N N", "1#2" },
    { "Ацетилен", "C C", "1#2" },
    { "Циановодород", "C N", "1#2" },
    { "Ацетонитрил", "C C N", "1-2 2#3" },
};

int usualValence(const QString& symbol)
{
    static const QHash<QString, int> valences = {
        { "H", 1 },
        { "B", 3 },
        { "C", 4 },
        { "N", 3 },
        { "O", 2 },
        { "F", 1 },
        { "Si", 4 },
        { "P", 3 },
        { "S", 2 },
        { "Cl", 1 },
    };
    // Unknown symbols give -1, which build treats as an unknown element.
    return valences.value(symbol, -1);
}

// Prints the faulty entry's name and aborts; the table is compiled in, so no bad entry should ever
// reach output.
[[noreturn]] void tableFault(const char* name, const char* what)
{
    std::fprintf(stderr, "school library table, %s: %s\n", name, what);
    std::abort();
}

Molecule build(const Entry& entry)
{
    Molecule m;
    m.name = QString::fromUtf8(entry.name);
    std::vector<int> valence;
    int n = 0;
    // The leading letters are the symbol and any rest is an explicit valence: "S6" gives S with
    // valence 6, and "Cl" falls back to the usual valence of 1. A rest that is not a number
    // converts to 0 and aborts.
    for (const QString& token : QString::fromLatin1(entry.atoms).split(' ', Qt::SkipEmptyParts)) {
        qsizetype letters = 0;
        while (letters < token.size() && token[letters].isLetter())
            ++letters;
        const QString symbol = token.left(letters);
        const int v = letters < token.size() ? token.mid(letters).toInt() : usualValence(symbol);
        if (v <= 0)
            tableFault(entry.name, "unknown element");
        // Atoms are numbered from 1; valence[i - 1] belongs to atom i.
        m.symbols[++n] = symbol;
        valence.push_back(v);
    }
    // Only these first atoms may appear in bonds; hydrogens are added after them.
    const int heavy = n;
    for (const QString& token : QString::fromLatin1(entry.bonds).split(' ', Qt::SkipEmptyParts)) {
        static const QString signs = QStringLiteral("-=#");
        qsizetype at = 0;
        // Finds the first sign. For "2#3", at = 1, so a = 2 and b = 3, and the order is the sign's
        // position plus one, here 3.
        while (at < token.size() && !signs.contains(token[at]))
            ++at;
        if (at == token.size())
            tableFault(entry.name, "bad bond");
        const int a = token.left(at).toInt();
        const int b = token.mid(at + 1).toInt();
        if (a < 1 || b < 1 || a > heavy || b > heavy || a == b)
            tableFault(entry.name, "bad bond");
        const auto order = int16_t(signs.indexOf(token[at]) + 1);
        // The matrix is kept symmetric. A pair listed twice takes its last order.
        m.bonds[a][b] = m.bonds[b][a] = order;
    }
    for (int i = 1; i <= heavy; ++i) {
        int used = 0;
        // Only bonds among heavy atoms are counted, since hydrogens added for earlier atoms are
        // bonded to those atoms alone.
        for (int k = 1; k <= heavy; ++k)
            used += m.bonds[i][k];
        if (used > valence[i - 1])
            tableFault(entry.name, "valence exceeded");
        // Each missing unit of valence gets one hydrogen with a single bond. For water, "O" has
        // used 0 of 2, so hydrogens become atoms 2 and 3; for "C C N" with "1-2 2#3", atom 1 gets
        // three hydrogens and the others none.
        for (int h = used; h < valence[i - 1]; ++h) {
            if (n == MaxAtoms)
                tableFault(entry.name, "too many atoms");
            m.symbols[++n] = QStringLiteral("H");
            m.bonds[i][n] = m.bonds[n][i] = 1;
        }
    }
    // The count includes the added hydrogens.
    m.count = int16_t(n);
    return m;
}

} // namespace

// Builds every entry on each call; a faulty entry aborts here.
std::vector<Molecule> molecules()
{
    std::vector<Molecule> all;
    for (const Entry& entry : Table)
        all.push_back(build(entry));
    return all;
}

QByteArray libraryBytes()
{
    QByteArray bytes = molformat::headerLine();
    for (const Molecule& m : molecules())
        molformat::appendRecord(bytes, m.count, m.name, m.symbols, m.bonds);
    return bytes;
}

} // namespace schoollibrary
