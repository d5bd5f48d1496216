#pragma once

#include <QString>
#include <QUndoStack>

#include <cstdint>
#include <memory>
#include <vector>

struct MoleculeWorkspace;

// The molecule's part of the workspace at one moment: AtomCount, the slots
// 1..AtomCount of AtomX, AtomY and AtomSymbol, and Bonds. Slots above
// AtomCount are no part of the molecule; every edit writes a slot in full
// before it counts. Bonds is symmetric, so each bond is kept once, and only
// the bonds present: a 100-atom molecule with a hundred bonds takes about
// 4 KB instead of the 20 KB of a whole matrix.
struct MoleculeSnapshot {
    struct Atom {
        float x;
        float y;
        QString symbol;
        bool operator==(const Atom&) const = default;
    };
    struct Bond {
        uint8_t first; // first < second
        uint8_t second;
        int16_t order;
        bool operator==(const Bond&) const = default;
    };
    std::vector<Atom> atoms; // slot i is atoms[i - 1]
    std::vector<Bond> bonds;

    static MoleculeSnapshot of(const MoleculeWorkspace& ws);
    // AtomCount and the slots of the molecule as they were; Bonds as it was,
    // with no bond left beyond them.
    void restoreTo(MoleculeWorkspace& ws) const;
    bool operator==(const MoleculeSnapshot&) const = default;
};

// The editor's history: one step per edit of the molecule, at most
// StepLimit of them, each holding the molecule before and after it. Qt's
// stack gives the undo and redo actions their enabled state and their text.
// TargetBonds, SelectedSymbol and the counters are never in a step.
class MoleculeHistory final : public QUndoStack {
    Q_OBJECT
public:
    static constexpr int StepLimit = 200;
    using State = std::shared_ptr<const MoleculeSnapshot>;

    explicit MoleculeHistory(MoleculeWorkspace& ws, QObject* parent = nullptr);

    // The molecule as it is now. When nothing changed since the last step,
    // that step's own snapshot is shared, so neighbouring steps keep one copy.
    State now();
    // An edit took the molecule from `before` to what it is now: one step
    // named `text`, or none when nothing changed. Successive steps of the same
    // `gesture` (non-zero; a drag) merge into one. True when it changed.
    bool record(const QString& text, const State& before, int gesture = 0);

signals:
    // A step was undone or redone: the workspace holds that moment's molecule.
    void restored();

private:
    friend class SnapshotStep;
    void restore(const State& state);

    MoleculeWorkspace& m_ws;
    State m_last; // the molecule as the last step left it
};
