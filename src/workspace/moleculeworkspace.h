#pragma once

#include <QString>

#include <array>
#include <cstdint>

// The one shared model of the molecule on the canvas. The capitalised names
// (AtomX, Bonds, InAtomBox, ...) are the program's established names and are
// kept as they are everywhere.
//
// Coordinates are canvas twips (single precision), origin top-left, y down.
// Slots and matrix indices run 1..MaxAtoms; index 0 exists only so that the
// program's 1-based numbering can be used as it is, and is never read.

inline constexpr int MaxAtoms = 100;

// 101 x 101 so that indices 1..100 can be used directly.
using BondMatrix = std::array<std::array<int16_t, MaxAtoms + 1>, MaxAtoms + 1>;

struct MoleculeWorkspace {
    MoleculeWorkspace() = default;
    MoleculeWorkspace(const MoleculeWorkspace&) = delete; // never copied
    MoleculeWorkspace& operator=(const MoleculeWorkspace&) = delete;

    std::array<float, MaxAtoms + 1> AtomX{};
    std::array<float, MaxAtoms + 1> AtomY{};
    std::array<QString, MaxAtoms + 1> AtomSymbol{};
    int16_t AtomCount = 0; // atoms on the canvas are slots 1..AtomCount
    BondMatrix Bonds{};       // 0 none, 1 single, 2 double; row i is atom i
    BondMatrix TargetBonds{}; // the loaded answer; written only by the loader
    QString SelectedSymbol;   // element chosen in the picker; empty until then
    float AtomRadius = 0.0f;  // circle radius and half side of the hit square
    int16_t ChoiceCancelled = 0; // -1 after the chooser's cancel

    // True when (x, y) lies in atom i's hit square, edges and corners included.
    bool InAtomBox(int i, float x, float y) const;

    // True when (x, y) lies strictly closer than 200 twips to atom i's centre.
    bool IsNearAtom(int i, float x, float y) const;

    // True when a centre at (x, y) would overlap atom i's circle: twice the
    // radius is strictly greater than the distance rounded to single.
    bool IsTooCloseToAtom(int i, float x, float y) const;

    // Empties all 100 slots (symbol "0", place (0, 0)) and the whole of Bonds.
    // AtomCount, TargetBonds, SelectedSymbol and AtomRadius are left alone.
    void ResetAtoms();

    static bool isValidSlot(int i) { return i >= 1 && i <= MaxAtoms; }
};

// Euclidean distance of two canvas points, in double precision.
double PointDistance(float x1, float y1, float x2, float y2);

// The near zone of an atom, in twips; fixed, independent of the radius.
inline constexpr double NearDistance = 200.0;

// Run-wide values that sit beside the workspace. Flags are -1 true, 0 false.
struct RunWide {
    int16_t IsTeacher = 0;
    int16_t RoleChosen = 0;
    int16_t GradeTotal = 0;
    int16_t CurrentGrade = 0;
};

// Everything that lives for the whole run and belongs to no window.
struct ProgramState {
    ProgramState() = default;
    ProgramState(const ProgramState&) = delete;
    ProgramState& operator=(const ProgramState&) = delete;

    MoleculeWorkspace Workspace;
    RunWide Run;
};
