/*
 * Carries out the main window's check and grade commands. The check counts the attempt, grades the
 * canvas, shows the verdict with any hint, then updates score and mark total; the grade command
 * turns that total into a picture.
 */
#include "grading/gradecommands.h"

#include "grading/form5.h"
#include "windowservices/windowservices.h"
#include "workspace/moleculeworkspace.h"

namespace grading {

CheckOutcome runCheckCommand(const MoleculeWorkspace& ws, int16_t& Score, int16_t& Attempts, RunWide& run,
    WindowServices& services, const std::function<void()>& enableGradeButton)
{
    countAttempt(Attempts);
    if (enableGradeButton)
        enableGradeButton();
    CheckOutcome outcome;
    outcome.result = checkAnswer(ws);
    outcome.hint = answerHint(ws, outcome.result);
    if (outcome.hint.line.isEmpty())
        services.message(verdictText(outcome.result.passed));
    else
        services.messageWithDetails(verdictText(outcome.result.passed), outcome.hint.line);
    // Applied only after the verdict is shown.
    applyVerdict(outcome.result.passed, Score, run.GradeTotal);
    return outcome;
}

void runGradeCommand(
    int16_t Attempts, RunWide& run, const std::function<Form5*()>& form5, WindowServices& services)
{
    const std::optional<int16_t> grade = gradeOf(run.GradeTotal, Attempts);
    // Before any check gradeOf gives nothing, and no grade window appears.
    if (!grade)
        return;
    run.CurrentGrade = *grade;
    Form5* window = form5 ? form5() : nullptr;
    if (!window)
        return;
    window->showGradeImage(run.CurrentGrade);
    services.showModal(window);
}

} // namespace grading
