#include "editor/history.h"

#include "workspace/moleculeworkspace.h"

#include <QUndoCommand>

#include <utility>

// One step: the molecule before and after an edit.
class SnapshotStep final : public QUndoCommand {
public:
    SnapshotStep(MoleculeHistory& history, const QString& text, MoleculeHistory::State before,
                 MoleculeHistory::State after, int gesture)
        : QUndoCommand(text), m_history(history), m_before(std::move(before)), m_after(std::move(after)),
          m_gesture(gesture)
    {
    }

    void undo() override { m_history.restore(m_before); }

    void redo() override
    {
        // The edit itself has already happened when the step is pushed.
        if (m_pushed) {
            m_pushed = false;
            return;
        }
        m_history.restore(m_after);
    }

    int id() const override { return m_gesture != 0 ? m_gesture : -1; }

    bool mergeWith(const QUndoCommand* other) override
    {
        // Qt merges only steps of equal id, that is of the same gesture.
        m_after = static_cast<const SnapshotStep*>(other)->m_after;
        // A drag back to where it began changes nothing: Qt drops the step.
        setObsolete(*m_after == *m_before);
        return true;
    }

private:
    MoleculeHistory& m_history;
    MoleculeHistory::State m_before;
    MoleculeHistory::State m_after;
    int m_gesture;
    bool m_pushed = true;
};

MoleculeHistory::MoleculeHistory(MoleculeWorkspace& ws, QObject* parent) : QUndoStack(parent), m_ws(ws)
{
    setUndoLimit(StepLimit);
}

MoleculeHistory::State MoleculeHistory::now()
{
    auto current = std::make_shared<const MoleculeSnapshot>(MoleculeSnapshot::of(m_ws));
    if (m_last && *m_last == *current)
        return m_last;
    return current;
}

bool MoleculeHistory::record(const QString& text, const State& before, int gesture)
{
    State after = now();
    if (*after == *before)
        return false;
    m_last = after;
    push(new SnapshotStep(*this, text, before, std::move(after), gesture));
    return true;
}

void MoleculeHistory::restore(const State& state)
{
    state->restoreTo(m_ws);
    m_last = state;
    emit restored();
}
