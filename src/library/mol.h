#pragma once

#include "library/frmselmol.h"
#include "library/libraryfile.h"
#include "library/recordlayout.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class CanvasRenderer;
class CommonDialog;
class QWidget;
class WindowServices;
struct ProgramState;

// Saving the molecule to a library and loading one from it as an exercise.
class Mol {
public:
    struct Host {
        ProgramState& state;
        WindowServices& services;
        CommonDialog& dialog;     // the main window's file dialog control
        CanvasRenderer& renderer; // draws on the main window's canvas
        QWidget* owner;           // the main window
        std::function<void()> forgetMolecule; // a new molecule, or none: the editor forgets the old one
    };

    explicit Mol(Host host);
    ~Mol();

    // Appends the molecule on the canvas to a library chosen in the save dialog.
    void SaveMolecule();
    // Opens a library, lets the user choose a molecule, and lays its atoms out.
    void LoadMolecule();
    // Places the atoms in rows from the canvas's bottom edge up, each row as
    // wide as the canvas, and draws them.
    void LayoutAtoms();
    // For a teacher: asks for a library and a molecule as the load does, then
    // places the molecule with its bonds (in Bonds and TargetBonds alike) in
    // a drawing made from them (recordlayout.h) and repaints the canvas. A
    // cancelled choice leaves the molecule on the canvas as it was.
    void OpenForEdit();

    // For a teacher: the molecule becomes the one on the canvas as
    // OpenForEdit places a record (its bonds in Bonds and TargetBonds, the
    // editor's history forgotten), at the given places or, without them,
    // in the record's drawing; then the canvas is repainted.
    void placeForEdit(const libraryfile::LoadedRecord& record, const recordlayout::Places* places = nullptr);
    // The library's chooser over these names, the molecule on the canvas kept
    // whatever happens; the chosen name's index from 0, or -1 when none was.
    int chooseName(const QStringList& names);

    // The chooser, created at first use; null until then and after its close box.
    frmSelMol* chooser() const { return m_chooser; }

    static QString molFilter() { return QStringLiteral("Файлы типа mol|*.mol"); }

private:
    // What the chooser's cancel leaves: the empty workspace of a load's
    // cancel, or the molecule as it was before the command.
    enum class OnCancel { Empty, Keep };
    // The steps that the load and the opening share: the open dialog, the
    // header check, the chooser and every message about the file. The chosen
    // record, or nothing when the command ends there.
    std::optional<libraryfile::LoadedRecord> chooseRecord(OnCancel onCancel);
    // The record becomes the molecule: its symbols, its bonds as the answer
    // and, withBonds, as the bonds drawn; the editor forgets the old one.
    void takeRecord(const libraryfile::LoadedRecord& record, bool withBonds);

    Host m_host;
    QPointer<frmSelMol> m_chooser;
};
