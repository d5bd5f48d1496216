#pragma once

#include <QIcon>

// The program's own pictures, drawn as SVG and compiled in.
enum class IconName {
    Beaker,        // the main window and the program
    BookPen,       // save
    PageEraser,    // clear
    FolderDocument,// load
    Tiger,         // about; the role and about windows
    Tick,          // check
    PencilNotepad, // grade
    DoorArrow,     // exit
    Flask,         // the atom picker
    PaperSheet,    // the molecule chooser
};

QIcon programIcon(IconName name);
QString iconResourcePath(IconName name);
