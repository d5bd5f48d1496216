#pragma once

#include "grading/answercheck.h"
#include "grading/answerhint.h"

#include <cstdint>
#include <functional>

class Form5;
class WindowServices;
struct MoleculeWorkspace;
struct RunWide;

// What the main window's check and grade buttons do, apart from their tool
// tips. The main window owns Score and Attempts and passes them in.
namespace grading {

struct CheckOutcome {
    CheckResult result;
    AnswerHint hint; // for the caller to ring the atoms once the box is closed
};

// One answer check: counts the attempt, lets the grade button be used
// (enableGradeButton, may be empty), shows the verdict (after a failed check
// with the hint's line below it), and only once the box is closed gives or
// takes the point and adds the mark to GradeTotal.
CheckOutcome runCheckCommand(const MoleculeWorkspace& ws, int16_t& Score, int16_t& Attempts, RunWide& run,
    WindowServices& services, const std::function<void()>& enableGradeButton);

// Shows the current grade: with at least one check made, stores the rounded
// average mark in CurrentGrade, makes its picture visible and shows the
// grade window modally. `form5` returns the window, creating it at first use.
void runGradeCommand(
    int16_t Attempts, RunWide& run, const std::function<Form5*()>& form5, WindowServices& services);

} // namespace grading
