#pragma once

#include "workspace/moleculesnapshot.h"

#include <QString>
#include <QUndoStack>

#include <memory>

struct MoleculeWorkspace;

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
