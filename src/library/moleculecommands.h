#pragma once

#include <QObject>
#include <QString>

#include <functional>

class Mol;
class QAction;
class QMenu;
class WindowServices;
struct ProgramState;

// The menu «Молекула»: molecules in from SMILES and MDL files, out to a
// Molfile, the clipboard's SMILES and an SD file of a whole library. The
// chemistry module does the chemistry; it is loaded at the first of these
// commands, and where it cannot be, each says so and nothing else changes.
//
// A molecule that comes in is placed as «Открыть для правки…» places a
// record; one that is refused leaves the canvas, its history and the
// counters as they were.
class MoleculeCommands final : public QObject {
    Q_OBJECT
public:
    struct Host {
        ProgramState& state;
        WindowServices& services;
        Mol& mol;
        // The canvas's size, twips, at the moment.
        std::function<double()> canvasWidth;
        std::function<double()> canvasHeight;
        // A short note where the status stands, for 5 seconds.
        std::function<void(const QString&)> note;
        QMenu* menu;
        QAction* fromSmiles;     // teacher only
        QAction* importMdl;      // teacher only
        QAction* exportMol;
        QAction* copySmiles;
        QAction* exportLibrary;  // teacher only
    };

    explicit MoleculeCommands(Host host, QObject* parent = nullptr);

    void fromSmiles();
    // The molecule of a SMILES string, placed; a refusal says why. True when placed.
    bool placeSmiles(const QString& smiles);
    void importMdl();
    // The molecules of an MDL file: one goes straight in, several are offered
    // in the chooser. True when one was placed.
    bool importMdlFile(const QString& path);
    void exportMol();
    void copySmiles();
    void exportLibrary();

    // The items that need atoms are enabled while there are atoms.
    void updateEnabled();

    static QString mdlFilter() { return QStringLiteral("Файлы MDL|*.mol;*.sdf;*.sd|Все файлы|*"); }

private:
    bool hasAtoms() const;

    Host m_host;
    QString m_startDir;
};
