#pragma once

#include "windowservices/modalwindow.h"
#include "windowservices/picturebox.h"

#include <array>

class QPushButton;
class WindowServices;
struct RunWide;

// The grade window: one picture of the current grade and an "OK" button.
// It has no title bar and no close box; "OK" only hides it, so it lives on
// from its first use to the end of the run.
class Form5 final : public ModalWindow {
    Q_OBJECT
public:
    // Shows at once the picture of run.CurrentGrade (the load handler).
    Form5(RunWide& run, WindowServices& services, QWidget* owner);

    // Controls keep the program's established names.
    PictureBox* Image1; // grade 2 (and anything lower)
    PictureBox* Image2; // grade 3
    PictureBox* Image3; // grade 4
    PictureBox* Image4; // grade 5
    QPushButton* Command1; // "OK"

    // Makes the picture of grade g visible; a grade above 5 has none.
    // Other pictures are left as they are: "OK" hides them all.
    void showGradeImage(int g);

    void Form_Load();
    void Command1_Click();

private:
    RunWide& m_run;
    WindowServices& m_services;
};
