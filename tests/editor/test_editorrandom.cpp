/*
 * Randomized property tests for the molecule editor. Three Qt test slots drive an EditorFixture
 * with seeded random gestures: right-press menu commands, left presses, moves, releases, clears,
 * loads, undo/redo and keys. After each gesture, brokenInvariant checks rules that must hold in
 * any state. Shadow takes a snapshot before each gesture and compares it afterwards, following
 * atom identity across additions and deletions so that each gesture may change Bonds only as it is
 * allowed to. Shadow::before must therefore run before every Player::play and Shadow::after after
 * it. undoPlays keeps its own model of the history and compares it with the editor's history index
 * and count after every step.
 */
#include "editorfixture.h"

#include "editor/history.h"
#include "library/mol.h"
#include "workspace/canvasrenderer.h"
#include "workspace/imagesurface.h"
#include "workspace/numeric.h"

#include <QMap>

#include <random>

using Role = ProgramFixture::Role;

namespace {

// Seeds of the runs; MOL_EDITOR_SEED replaces them to explore further.
constexpr unsigned TeacherSeed = 20240611u;
constexpr unsigned StudentSeed = 977u;
constexpr unsigned UndoSeed = 4242u;

// An unset or non-numeric MOL_EDITOR_SEED makes toUInt clear ok, so the fallback is used; a valid
// value replaces the seed of whichever test calls this.
unsigned seedOr(unsigned fallback)
{
    bool ok = false;
    const unsigned seed = qEnvironmentVariable("MOL_EDITOR_SEED").toUInt(&ok);
    return ok ? seed : fallback;
}

// What must hold after every gesture, whatever happened before.
QString brokenInvariant(EditorFixture& fx)
{
    const MoleculeWorkspace& ws = fx.ws();
    const Editor& e = fx.ed();
    const int n = ws.AtomCount;
    // Atoms live in slots 1..MaxAtoms, so an AtomCount equal to MaxAtoms is still valid.
    if (n < 0 || n > MaxAtoms)
        return QStringLiteral("AtomCount %1").arg(n);
    // The scan covers row and column 0 and every slot past AtomCount, so a bond left behind in an
    // unused slot is caught by the range check below.
    for (int i = 0; i <= MaxAtoms; ++i) {
        for (int j = 0; j <= MaxAtoms; ++j) {
            const int v = ws.Bonds[i][j];
            if (v == 0)
                continue;
            // Only orders 1 to 3 are valid, and a bond must be stored in both halves of the
            // matrix.
            if (v != 1 && v != 2 && v != 3)
                return QStringLiteral("Bonds(%1, %2) = %3").arg(i).arg(j).arg(v);
            if (v != ws.Bonds[j][i])
                return QStringLiteral("Bonds(%1, %2) not symmetric").arg(i).arg(j);
            if (i == j)
                return QStringLiteral("Bonds(%1, %1) on the diagonal").arg(i);
            if (i < 1 || i > n || j < 1 || j > n)
                return QStringLiteral("Bonds(%1, %2) outside 1..%3").arg(i).arg(j).arg(n);
            // Coordinates are compared after rounding. For example, atoms at (100.4, 50) and
            // (99.6, 50) both round to (100, 50), so a bond between them counts as zero length.
            if (numeric::roundToInt32(ws.AtomX[i]) == numeric::roundToInt32(ws.AtomX[j])
                && numeric::roundToInt32(ws.AtomY[i]) == numeric::roundToInt32(ws.AtomY[j]))
                return QStringLiteral("bond %1-%2 of zero length").arg(i).arg(j);
        }
    }
    if (e.BondPending != 0 && e.BondPending != 1)
        return QStringLiteral("BondPending %1").arg(e.BondPending);
    // A pending bond must start at an atom that still exists, even after deletions have shrunk
    // AtomCount.
    if (e.BondPending == 1 && (e.FirstAtom < 1 || e.FirstAtom > n))
        return QStringLiteral("pending bond from atom %1 of %2").arg(e.FirstAtom).arg(n);
    if (e.DragAtom < 0 || e.DragAtom > MaxAtoms)
        return QStringLiteral("DragAtom %1").arg(e.DragAtom);
    // Both fields are expected to be back at 0 once a gesture's command has finished.
    if (e.NearAtom != 0 || e.PickedAtom != 0)
        return QStringLiteral("NearAtom %1, PickedAtom %2 outside their commands").arg(e.NearAtom).arg(e.PickedAtom);
    return QString();
}

// Follows which atom is which across additions, deletions and clears, and
// checks each gesture's effect on Bonds against what that gesture may do.
class Shadow {
public:
    // Copies positions, count, pending state and Bonds by value; after() compares the editor's new
    // state against this copy.
    void before(EditorFixture& fx)
    {
        m_x = fx.ws().AtomX;
        m_y = fx.ws().AtomY;
        m_count = fx.ws().AtomCount;
        m_pending = fx.ed().BondPending == 1;
        m_bonds = fx.ws().Bonds;
    }

    QString after(EditorFixture& fx, const QString& what)
    {
        const MoleculeWorkspace& ws = fx.ws();
        const Editor& e = fx.ed();
        const int n = ws.AtomCount;
        // A load gives every atom a fresh identity and forgets any pending bond's first atom.
        if (what == QLatin1String("load")) {
            m_ids.clear();
            for (int i = 0; i < n; ++i)
                m_ids.push_back(m_nextId++);
            m_pendingId = 0;
            // A new molecule: no bond, nothing pending.
            return e.BondPending == 0 ? QString() : QStringLiteral("a bond still pending after a load");
        } else if (n == m_count + 1) {
            // The added atom is taken to be in the last slot and gets a new identity.
            m_ids.push_back(m_nextId++);
        } else if (n == m_count - 1) {
            // Deleting shifts later atoms down one slot, so the first slot whose coordinates
            // differ from the snapshot is the deleted one. For example, deleting atom 3 of 5 moves
            // old atom 4 into slot 3, so removed becomes 3. If no slot differs, the last atom was
            // removed.
            int removed = m_count;
            for (int k = 1; k <= n; ++k) {
                if (m_x[k] != ws.AtomX[k] || m_y[k] != ws.AtomY[k]) {
                    removed = k;
                    break;
                }
            }
            // Identities are stored 0-based while slots are 1-based.
            m_ids.erase(m_ids.begin() + (removed - 1));
            // Every other bond stays between the same two atoms.
            auto old = [removed](int i) { return i < removed ? i : i + 1; };
            // old maps a new slot back to its slot before the deletion. With removed = 3, new
            // slots 1 and 2 stay 1 and 2, while new slot 3 maps to old slot 4.
            for (int i = 1; i <= n; ++i)
                for (int j = 1; j <= n; ++j)
                    if (ws.Bonds[i][j] != m_bonds[old(i)][old(j)])
                        return QStringLiteral("deleting atom %1 left Bonds(%2, %3) = %4, was %5")
                            .arg(removed).arg(i).arg(j).arg(ws.Bonds[i][j]).arg(m_bonds[old(i)][old(j)]);
        } else if (n == 0) {
            // A count of zero that is not one less than before comes from a clear, so every
            // identity is dropped.
            m_ids.clear();
        } else if (n != m_count) {
            // Any other change in count is a failure; an unchanged count keeps the identities as
            // they are.
            return QStringLiteral("AtomCount %1 -> %2").arg(m_count).arg(n);
        }

        // A bond that has just become pending records its first atom's identity. From then on,
        // that atom must keep the same identity even if a deletion moves it to another slot.
        const bool pending = e.BondPending == 1;
        if (pending && !m_pending)
            m_pendingId = m_ids[e.FirstAtom - 1];
        else if (pending && m_ids[e.FirstAtom - 1] != m_pendingId)
            return QStringLiteral("the pending bond now starts at another atom (%1)").arg(e.FirstAtom);

        // Which entries of Bonds changed, each pair once.
        QList<QPair<int, int>> changed;
        // Changes are only collected when the count is unchanged, because slot numbers shift after
        // a deletion or addition. Only the upper triangle is scanned, since Bonds is symmetric.
        for (int i = 1; i <= n; ++i)
            for (int j = i + 1; j <= n; ++j)
                if (n == m_count && ws.Bonds[i][j] != m_bonds[i][j])
                    changed.append({i, j});
        // A completion is a left press that turns a pending bond into no pending bond.
        const bool completed = m_pending && !pending && what.startsWith(QLatin1String("left"));
        if (completed) {
            if (m_ids[e.FirstAtom - 1] != m_pendingId)
                return QStringLiteral("the bond was completed from another atom");
            const QPair<int, int> pair(std::min(e.FirstAtom, e.SecondAtom), std::max(e.FirstAtom, e.SecondAtom));
            // Completing may change only the one pair, and the pair must end up holding BondOrder.
            // Redrawing an existing bond of the same order leaves changed empty, which is allowed.
            if (changed.size() > 1 || (changed.size() == 1 && changed.first() != pair)
                || ws.Bonds[pair.first][pair.second] != e.BondOrder)
                return QStringLiteral("completing %1-%2 changed other bonds").arg(pair.first).arg(pair.second);
        } else if (what.endsWith(QLatin1String("mnu15"))) {
            // mnu15 may remove at most one bond, and a changed entry must now be 0.
            if (changed.size() > 1 || (changed.size() == 1 && ws.Bonds[changed[0].first][changed[0].second] != 0))
                return QStringLiteral("delete bond changed more than one bond");
        } else if (!changed.isEmpty()) {
            // Every other gesture must leave Bonds alone.
            return QStringLiteral("Bonds(%1, %2) changed").arg(changed[0].first).arg(changed[0].second);
        }
        if (!pending)
            m_pendingId = 0;
        return QString();
    }

private:
    std::vector<int> m_ids; // identity of the atom in each slot
    // Identities are never reused, so a new atom can never match the pending identity of an atom
    // that was deleted.
    int m_nextId = 1;
    int m_pendingId = 0;    // identity of the pending bond's first atom
    std::array<float, MaxAtoms + 1> m_x{}, m_y{};
    int m_count = 0;
    bool m_pending = false;
    BondMatrix m_bonds{};
};

// Plays gestures where they matter: on atoms, on bond lines, on free spots.
class Player {
public:
    // Every random choice is drawn from this one generator, so a seed fixes the whole sequence of
    // draws.
    Player(EditorFixture& fx, unsigned seed) : m_fx(fx), m_rng(seed) {}

    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    float real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(m_rng); }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_rng); }

    // kind picks the target: 0–24 near an atom, 25–49 on a segment, 50–84 a grid spot, 85–97
    // anywhere on the canvas, 98–99 far away. With no atoms, the near-atom case falls through to
    // the later cases. With fewer than two atoms, the segment case falls through as well.
    QPointF point()
    {
        const MoleculeWorkspace& ws = m_fx.ws();
        const int n = ws.AtomCount;
        const int kind = uniform(0, 99);
        if (kind < 25 && n > 0) { // on or around an atom
            const int i = uniform(1, n);
            const float spread = chance(0.5) ? 200.f : 300.f;
            return QPointF(ws.AtomX[i] + real(-spread, spread), ws.AtomY[i] + real(-spread, spread));
        }
        if (kind < 50 && n > 1) { // along the segment between two atoms, mostly a bonded pair
            int i = uniform(1, n), j = uniform(1, n);
            // Up to 20 redraws are made while the pair is unbonded, and each redraw happens only
            // with chance 0.8, so unbonded pairs and i == j still occur.
            for (int tries = 0; tries < 20 && chance(0.8) && ws.Bonds[i][j] == 0; ++tries)
                i = uniform(1, n), j = uniform(1, n);
            const float t = real(0.f, 1.f);
            return QPointF(ws.AtomX[i] + t * (ws.AtomX[j] - ws.AtomX[i]) + real(-8.f, 8.f),
                           ws.AtomY[i] + t * (ws.AtomY[j] - ws.AtomY[i]) + real(-8.f, 8.f));
        }
        // The grid has 14 columns and 11 rows, 600 apart. Column 0 lands at 400±40 and column 13
        // at 8200±40.
        if (kind < 85) // a free spot of a loose grid: placing mostly succeeds
            return QPointF(400 + 600 * uniform(0, 13) + real(-40.f, 40.f), 400 + 600 * uniform(0, 10) + real(-40.f, 40.f));
        if (kind < 98)
            return QPointF(real(-500.f, 9500.f), real(-500.f, 7500.f));
        return QPointF(real(-2e6f, 2e6f), real(-2e6f, 2e6f)); // far off the canvas
    }

    void queuePicker()
    {
        // The fixture's modal services run this action on the window that opens. The action clicks
        // 0 to 3 random element buttons, then either closes the picker (chance 0.2) or clicks
        // Command19. It captures this, so the action must not outlive the Player; play clears the
        // queue right after the press.
        m_fx.services.modalActions.push_back([this](QWidget* w) {
            auto* picker = qobject_cast<Form3*>(w);
            const int clicks = uniform(0, 3);
            for (int c = 0; c < clicks; ++c)
                picker->elementButton(uniform(1, Form3::ElementCount))->click();
            if (chance(0.2))
                picker->close(); // the close box
            else
                picker->Command19->click();
        });
    }

    // One gesture; returns a description for a failure message.
    // From `crowd` atoms on, placing gives way to bonding and deleting: in a
    // small molecule the delete-bond search finds the bond under the point.
    int crowd = MaxAtoms + 1;
    // Chance of a clear among the gestures.
    double clearRate = 0.0005;

    QString play(bool teacher)
    {
        // Entry 0 is the empty name. m_item's weights below choose an index into this list.
        static const char* items[] = {"", "mnu13a", "mnu11", "mnu12", "mnu13b", "mnu13c", "mnu15", "mnu14"};
        const QPointF p = point();
        const float x = float(p.x()), y = float(p.y());
        const int kind = uniform(0, 99);
        const int before = m_fx.ws().AtomCount;
        // kind picks the gesture: 0–44 a right press, 45–61 a left press, 62–84 a move, 85–96 a
        // release, and 97–99 a clear, a load or nothing.
        if (kind < 45) {
            // Mostly placing atoms and bonds, so that the molecule grows to the limit.
            const char* item = items[m_item(m_rng)];
            // Once the molecule reaches crowd atoms, adding an atom becomes deleting an atom
            // (chance 0.2) or the mnu12 command.
            if (before >= crowd && QByteArray(item) == "mnu11")
                item = chance(0.2) ? "mnu14" : "mnu12";
            if (QByteArray(item) == "mnu13a")
                queuePicker();
            const auto offer = m_fx.rightPress(x, y, QLatin1String(item));
            // A picker that did not open leaves its action unused.
            m_fx.services.modalActions.clear();
            const int after = m_fx.ws().AtomCount;
            // A student's menu must not enable any of these three commands.
            if (!teacher && (offer.enabled.value(QStringLiteral("mnu13a")) || offer.enabled.value(QStringLiteral("mnu11"))
                             || offer.enabled.value(QStringLiteral("mnu14"))))
                return QStringLiteral("a student was offered a teacher's command");
            const QString chosen = offer.chosen;
            // Adding may add one atom or be refused, deleting may remove one atom or find none,
            // and every other command keeps AtomCount.
            if (chosen == QLatin1String("mnu11") ? (after != before && after != before + 1)
                : chosen == QLatin1String("mnu14") ? (after != before && after != before - 1)
                                                  : after != before)
                return QStringLiteral("%1 changed AtomCount %2 -> %3").arg(chosen).arg(before).arg(after);
            // The description ends with the chosen command's name, which Shadow::after and
            // teacherPlays match with endsWith.
            return QStringLiteral("right press (%1, %2) %3").arg(x).arg(y).arg(chosen);
        }
        if (kind < 62) {
            m_fx.leftPress(x, y);
            return QStringLiteral("left press (%1, %2)").arg(x).arg(y);
        }
        if (kind < 85) {
            // While dragging, mostly small steps from where the atom is.
            const int16_t drag = m_fx.ed().DragAtom;
            // The check against AtomCount avoids reading a drag index that a deletion has left
            // past the last atom.
            if (drag > 0 && drag <= m_fx.ws().AtomCount && chance(0.7)) {
                const float dx = m_fx.ws().AtomX[drag] + real(-300.f, 300.f);
                const float dy = m_fx.ws().AtomY[drag] + real(-300.f, 300.f);
                m_fx.move(dx, dy, 1);
                return QStringLiteral("move (%1, %2)").arg(dx).arg(dy);
            }
            m_fx.move(x, y, uniform(0, 1));
            return QStringLiteral("move (%1, %2)").arg(x).arg(y);
        }
        if (kind < 97) {
            // The release reports button 1, 2 or 4.
            m_fx.release(1 << uniform(0, 2), x, y);
            return QStringLiteral("release");
        }
        // Only kind 97 can clear, and only for a teacher. With clearRate 0.001 the chance is 0.1,
        // so about one gesture in a thousand clears.
        if (kind < 98 && teacher && chance(clearRate * 100)) {
            m_fx.form().Command20->click();
            return m_fx.ws().AtomCount == 0 ? QStringLiteral("clear") : QStringLiteral("clear left atoms");
        }
        // A student loads a fresh molecule on kinds 97 to 99, since students cannot clear.
        if (!teacher && kind >= 97) {
            load();
            return QStringLiteral("load");
        }
        return QStringLiteral("nothing");
    }

    // What the loader leaves: rows of atoms from the bottom up, no bonds.
    void load()
    {
        MoleculeWorkspace& ws = m_fx.ws();
        ws.ResetAtoms();
        // A loaded molecule has 0 to 14 atoms with random element symbols.
        ws.AtomCount = int16_t(uniform(0, 14));
        for (int i = 1; i <= ws.AtomCount; ++i)
            ws.AtomSymbol[i] = Form3::elementSymbol(uniform(1, Form3::ElementCount));
        // The editor forgets its state about the old molecule before LayoutAtoms places the new
        // atoms.
        m_fx.ed().forgetMolecule();
        m_fx.program->mol().LayoutAtoms();
    }

private:
    EditorFixture& m_fx;
    std::mt19937 m_rng;
    // The weights add up to 80, so mnu11 is chosen 30 times in 80 (37.5%) and the empty entry 5
    // times in 80.
    std::discrete_distribution<int> m_item{5, 3, 30, 12, 8, 6, 12, 4};
};

} // namespace

class TestEditorRandom : public QObject {
    Q_OBJECT

private slots:
    void teacherPlays();
    void studentPlays();
    void undoPlays();
};

void TestEditorRandom::teacherPlays()
{
    const unsigned seed = seedOr(TeacherSeed);
    EditorFixture fx(Role::Teacher);
    Player player(fx, seed);
    Shadow shadow;
    int mostAtoms = 0, refusedAtCapacity = 0, bondsMade = 0, bondsDeleted = 0, atomsDeleted = 0, moved = 0,
        clears = 0;
    QMap<int, int> madeOfOrder;
    // The count covers both halves of the symmetric matrix, so each bond counts twice; the tallies
    // below only compare counts with each other.
    auto bondCount = [&fx] {
        int count = 0;
        for (const auto& row : fx.ws().Bonds)
            for (int16_t v : row)
                count += v != 0;
        return count;
    };
    for (int step = 0; step < 10000; ++step) {
        const int beeps = fx.services.beeps;
        const int atoms = fx.ws().AtomCount;
        const int bonds = bondCount();
        const bool pending = fx.ed().BondPending == 1;
        const int16_t drag = fx.ed().DragAtom;
        // The dragged atom's x before the gesture shows afterwards whether a move really moved it.
        const float dragX = drag ? fx.ws().AtomX[drag] : 0.f;
        // Small molecules first, then the full canvas.
        player.crowd = step < 4000 ? 8 : MaxAtoms + 1;
        player.clearRate = step < 4000 ? 0.001 : 0.0002;
        shadow.before(fx);
        const QString what = player.play(true);
        QString broken = brokenInvariant(fx);
        // Shadow only runs when the invariants hold, so it can index its arrays with FirstAtom and
        // AtomCount.
        if (broken.isEmpty())
            broken = shadow.after(fx, what);
        if (!broken.isEmpty())
            QFAIL(qPrintable(QStringLiteral("seed %1, step %2 (%3): %4").arg(seed).arg(step).arg(what, broken)));

        // Tally what the run went through.
        mostAtoms = std::max<int>(mostAtoms, fx.ws().AtomCount);
        // A refusal counts when an add was tried at MaxAtoms atoms and the fixture recorded a new
        // beep.
        refusedAtCapacity += atoms == MaxAtoms && what.endsWith(QLatin1String("mnu11")) && fx.services.beeps > beeps;
        if (pending && fx.ed().BondPending == 0 && what.startsWith(QLatin1String("left"))) {
            ++bondsMade;
            const int order = fx.ed().BondOrder;
            ++madeOfOrder[order];
            // The bond just drawn lies on top: the middle of its line shows the
            // colour of its centre line.
            const BondGeometry& g = fx.form().renderer().Geometry;
            const double mx = (double(g.LineX1) + g.LineX2) / 2, my = (double(g.LineY1) + g.LineY2) / 2;
            const ImageSurface& surface = fx.form().Picture1->surface();
            // Each order is checked against the palette colour of its centre line; a triple bond's
            // centre line is drawn in DoubleOuter.
            const int centreLine = order == 3 ? palette::DoubleOuter : order == 2 ? palette::DoubleInner : palette::SingleBond;
            // The midpoint is only checked when it lies on the surface; bonds drawn far off the
            // canvas are skipped.
            if (mx >= 0 && my >= 0 && mx < surface.widthTwips() && my < surface.heightTwips()
                && fx.pixel(mx, my) != EditorFixture::colour(centreLine))
                QFAIL(qPrintable(QStringLiteral("seed %1, step %2: bond of order %3 not drawn at (%4, %5)")
                                     .arg(seed).arg(step).arg(order).arg(mx).arg(my)));
        }
        // A bond deletion counts only when mnu15 actually lowered the number of bonds.
        bondsDeleted += what.endsWith(QLatin1String("mnu15")) && bondCount() < bonds;
        atomsDeleted += what.endsWith(QLatin1String("mnu14")) && fx.ws().AtomCount < atoms;
        moved += what.startsWith(QLatin1String("move")) && drag && fx.ws().AtomX[drag] != dragX;
        clears += what.startsWith(QLatin1String("clear")) && atoms > 0;
    }
    qInfo("seed %u: %d bonds made (%d single, %d double, %d triple), %d deleted; %d atoms deleted, %d moves, "
          "%d clears, %d refused at 100",
          seed, bondsMade, madeOfOrder[1], madeOfOrder[2], madeOfOrder[3], bondsDeleted, atomsDeleted, moved, clears,
          refusedAtCapacity);
    // The run reached the corners that matter.
    QCOMPARE(mostAtoms, MaxAtoms);
    // These thresholds make sure the seed actually reached each path. A different MOL_EDITOR_SEED
    // may fall short of them even if the editor is correct.
    QVERIFY(refusedAtCapacity > 0);
    QVERIFY(bondsMade > 100);
    for (int order = 1; order <= 3; ++order)
        QVERIFY(madeOfOrder[order] > 10);
    QVERIFY(bondsDeleted > 3);
    QVERIFY(atomsDeleted > 10);
    QVERIFY(moved > 100);
    QVERIFY(clears > 0);
}

void TestEditorRandom::studentPlays()
{
    const unsigned seed = seedOr(StudentSeed);
    EditorFixture fx(Role::Student);
    Player player(fx, seed);
    Shadow shadow;
    // A student cannot draw atoms, so the run starts from a loaded molecule whose atoms Shadow
    // gives identities to.
    shadow.before(fx);
    player.load();
    shadow.after(fx, QStringLiteral("load"));
    for (int step = 0; step < 3000; ++step) {
        shadow.before(fx);
        const QString what = player.play(false);
        QString broken = brokenInvariant(fx);
        if (broken.isEmpty())
            broken = shadow.after(fx, what);
        if (!broken.isEmpty())
            QFAIL(qPrintable(QStringLiteral("seed %1, step %2 (%3): %4").arg(seed).arg(step).arg(what, broken)));
    }
    // After the run, no element symbol is left selected and no picker is left open.
    QVERIFY(fx.ws().SelectedSymbol.isEmpty());
    QVERIFY(!fx.ed().picker());
}

void TestEditorRandom::undoPlays()
{
    // The history as it must be: the molecule after each step, and the drag
    // whose moves made the step (0 for any other edit). The moves of one drag
    // make one step; anything in between ends it.
    struct Moment {
        // The molecule after the step, compared with Molecule::of for the live workspace.
        Molecule molecule;
        int drag;
    };
    const unsigned seed = seedOr(UndoSeed);
    EditorFixture fx(Role::Teacher);
    Player player(fx, seed);
    // A second generator picks the step kind, so its draws do not shift the Player's gestures.
    std::mt19937 rng(seed ^ 0x5eedu);
    auto roll = [&rng] { return std::uniform_int_distribution<int>(0, 999)(rng); };
    Form1& f = fx.form();
    Editor& e = fx.ed();
    // moments[0] is the starting molecule, and at is the index of the moment the editor should be
    // showing.
    std::vector<Moment> moments{{Molecule::of(fx.ws()), 0}};
    size_t at = 0;
    int drag = 0, drags = 0;
    int undone = 0, redone = 0, merged = 0, keyDeletes = 0, fullHistories = 0;
    player.crowd = 12;
    for (int step = 0; step < 10000; ++step) {
        const Molecule before = Molecule::of(fx.ws());
        const bool pendingBefore = e.BondPending == 1;
        // Much walking first, then a long run of edits that fills the history.
        const bool walking = step < 4000;
        const int r = roll();
        QString what;
        bool walked = false, stepped = false;
        // While walking, undo takes r < 80 (8%) and redo 80 ≤ r < 120 (4%). Later they take 0.3%
        // and 0.2%, so the history can fill up. An undo at index 0 and a redo at the last moment
        // leave at unchanged.
        if (walking ? r < 80 : r < 3) {
            what = QStringLiteral("undo");
            f.mnuUndo->trigger();
            stepped = at > 0;
            at -= stepped;
            undone += stepped;
            walked = true;
        } else if (walking ? r < 120 : r < 5) {
            what = QStringLiteral("redo");
            f.mnuRedo->trigger();
            stepped = at + 1 < moments.size();
            at += stepped;
            redone += stepped;
            walked = true;
        } else if (r % 50 == 7) {
            const QPointF p = player.point();
            what = QStringLiteral("Delete key at (%1, %2)").arg(p.x()).arg(p.y());
            // The point is in twips and is converted to widget pixels at 15 twips per pixel before
            // being mapped to global coordinates for the pointer.
            fx.services.pointer = f.Picture1->mapToGlobal(QPoint(int(p.x() / 15), int(p.y() / 15)));
            e.findChild<QAction*>(QStringLiteral("keyDelete"))->trigger();
            keyDeletes += fx.ws().AtomCount < before.count;
        } else if (r % 100 == 9) {
            what = QStringLiteral("Escape");
            e.findChild<QAction*>(QStringLiteral("keyEscape"))->trigger();
            if (e.BondPending != 0)
                QFAIL(qPrintable(QStringLiteral("seed %1, step %2: Escape left a bond pending").arg(seed).arg(step)));
        } else if (walking && r % 500 == 11) {
            what = QStringLiteral("new exercise");
            e.newExercise();
            moments = {{before, 0}};
            at = 0;
        } else {
            what = player.play(true);
        }
        // A left press that starts a drag without completing a pending bond gets a new drag
        // number, so that its moves can merge into one step.
        if (what.startsWith(QLatin1String("left press")) && !pendingBefore && e.DragAtom != 0)
            drag = ++drags;

        const Molecule after = Molecule::of(fx.ws());
        QString broken = brokenInvariant(fx);
        if (walked) {
            // An undo or redo that moves through the history ends the current drag, so a later
            // move starts a new step.
            drag = stepped ? 0 : drag;
            if (!(after == moments[at].molecule))
                broken = QStringLiteral("%1 gave %2, not %3").arg(what, toString(after), toString(moments[at].molecule));
            else if (stepped && (e.BondPending != 0 || e.DragAtom != 0))
                broken = QStringLiteral("%1 left a bond pending or a drag going").arg(what);
        } else if (!(after == before)) {
            const bool move = what.startsWith(QLatin1String("move"));
            // An edit after undoing drops every moment past at, just as a fresh edit discards the
            // redo steps.
            moments.resize(at + 1);
            // A move continues the current step only if that step was made by the same drag; any
            // edit in between has pushed a moment with drag 0.
            if (move && drag != 0 && moments[at].drag == drag) {
                moments[at].molecule = after;
                ++merged;
            } else {
                moments.push_back({after, move ? drag : 0});
                ++at;
            }
            // The history holds at most StepLimit steps plus the starting molecule. The oldest
            // moment is dropped, and at moves back by one with it.
            if (moments.size() > size_t(MoleculeHistory::StepLimit) + 1) {
                moments.erase(moments.begin());
                --at;
                ++fullHistories;
            }
        }
        // The editor's history index must equal at, and its count must equal the number of steps,
        // which is one less than the number of moments.
        if (broken.isEmpty() && (e.history().index() != int(at) || e.history().count() != int(moments.size()) - 1))
            broken = QStringLiteral("history at %1 of %2, expected %3 of %4")
                         .arg(e.history().index()).arg(e.history().count()).arg(at).arg(moments.size() - 1);
        if (!broken.isEmpty())
            QFAIL(qPrintable(QStringLiteral("seed %1, step %2 (%3): %4").arg(seed).arg(step).arg(what, broken)));
    }
    qInfo("seed %u: %d undone, %d redone, %d drag moves merged, %d atoms deleted by key, %d steps past the limit",
          seed, undone, redone, merged, keyDeletes, fullHistories);
    QVERIFY(undone > 200);
    QVERIFY(redone > 40);
    QVERIFY(merged > 20);
    QVERIFY(keyDeletes > 10);
    QVERIFY(fullHistories > 0);
}

QTEST_MAIN(TestEditorRandom)
#include "test_editorrandom.moc"
