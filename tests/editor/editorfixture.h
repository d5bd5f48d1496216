#pragma once

#include "editor/editor.h"
#include "editor/form3.h"
#include "mainwindow/canvaswidget.h"
#include "support/programfixture.h"
#include "workspace/palette.h"

#include <QPushButton>
#include <QtTest>

#include <initializer_list>
#include <utility>

// The whole program on screen (offscreen), driven through the canvas's
// pointer handlers and the scripted context menu.
struct EditorFixture : ProgramFixture {
    explicit EditorFixture(Role role = Role::Teacher) : ProgramFixture(role, true) {}

    Editor& ed() { return *form().findChild<Editor*>(QStringLiteral("editor")); }
    float radius() { return ws().AtomRadius; }

    // A right press; the menu item `choice` (objectName) is chosen, or the
    // menu is dismissed when it is empty. Returns what the menu offered.
    FakeServices::PopupRecord rightPress(float x, float y, const QString& choice = QString())
    {
        services.popupChoices.push_back(choice);
        form().Picture1_MouseDown(2, 0, x, y);
        return services.popups.last();
    }
    void leftPress(float x, float y) { form().Picture1_MouseDown(1, 0, x, y); }
    void move(float x, float y, int buttons = 1) { form().Picture1_MouseMove(buttons, 0, x, y); }
    void release(int button = 1, float x = 0, float y = 0) { form().Picture1_MouseUp(button, 0, x, y); }

    // Chooses an element in the picker, as the teacher does, and closes it.
    void pick(const QString& symbol)
    {
        services.modalActions.push_back([symbol](QWidget* w) {
            auto* picker = qobject_cast<Form3*>(w);
            for (int n = 1; n <= Form3::ElementCount; ++n)
                if (Form3::elementSymbol(n) == symbol)
                    picker->elementButton(n)->click();
            picker->Command19->click();
        });
        rightPress(100, 100, QStringLiteral("mnu13a"));
    }

    // "добавить атом" at (x, y); true when an atom was added.
    bool addAtom(float x, float y)
    {
        const int before = ws().AtomCount;
        rightPress(x, y, QStringLiteral("mnu11"));
        return ws().AtomCount == before + 1;
    }
    void addAtoms(std::initializer_list<std::pair<float, float>> places)
    {
        for (const auto& p : places)
            QVERIFY(addAtom(p.first, p.second));
    }

    // The menu item that starts a bond of `order`.
    static QString bondItem(int order)
    {
        return order == 3 ? QStringLiteral("mnu13c") : order == 2 ? QStringLiteral("mnu13b") : QStringLiteral("mnu12");
    }

    // A bond of `order` from atom a to atom b, pressed at their centres.
    void bond(int a, int b, int order = 1)
    {
        rightPress(ws().AtomX[a], ws().AtomY[a], bondItem(order));
        leftPress(ws().AtomX[b], ws().AtomY[b]);
    }

    QRgb pixel(double x, double y) { return form().Picture1->surface().pointColor(x, y) & RGB_MASK; }
    static QRgb colour(int index) { return palette::rgb(index) & RGB_MASK; }
    // The colour of atom i's circle, read at its lowest point (away from the symbol).
    QRgb circleColour(int i) { return pixel(ws().AtomX[i], ws().AtomY[i] + radius()); }
    QRgb circleColourAt(double x, double y) { return pixel(x, y + radius()); }
    QImage image() { return form().Picture1->surface().image().copy(); }
};

// Bonds written as "1-2:1,2-3:2" (atom-atom:order), stored both ways.
inline BondMatrix bondsFrom(const QString& text)
{
    BondMatrix m{};
    for (const QString& item : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList pairOrder = item.split(QLatin1Char(':'));
        const QStringList ends = pairOrder.value(0).split(QLatin1Char('-'));
        const int a = ends.value(0).toInt(), b = ends.value(1).toInt();
        const auto order = int16_t(pairOrder.value(1).toInt());
        m[a][b] = order;
        m[b][a] = order;
    }
    return m;
}

// The bonds of a matrix in the same notation, each once, for readable failures.
inline QString bondsText(const BondMatrix& m)
{
    QStringList items;
    for (int a = 0; a <= MaxAtoms; ++a)
        for (int b = 0; b <= MaxAtoms; ++b)
            if (m[a][b] != 0 && (a < b || m[b][a] != m[a][b]))
                items << QStringLiteral("%1-%2:%3").arg(a).arg(b).arg(m[a][b]);
    return items.join(QLatin1Char(','));
}

// The molecule as the workspace holds it, the whole Bonds matrix included.
struct Molecule {
    int count = 0;
    QList<float> x, y;
    QStringList symbols;
    BondMatrix bonds{};

    static Molecule of(const MoleculeWorkspace& ws)
    {
        Molecule m;
        m.count = ws.AtomCount;
        for (int i = 1; i <= ws.AtomCount; ++i) {
            m.x << ws.AtomX[i];
            m.y << ws.AtomY[i];
            m.symbols << ws.AtomSymbol[i];
        }
        m.bonds = ws.Bonds;
        return m;
    }
    bool operator==(const Molecule&) const = default;
};

inline char* toString(const Molecule& m)
{
    QStringList atoms;
    for (int i = 0; i < m.count; ++i)
        atoms << QStringLiteral("%1(%2,%3)").arg(m.symbols[i]).arg(m.x[i]).arg(m.y[i]);
    return qstrdup(qPrintable(atoms.join(QLatin1Char(' ')) + QStringLiteral(" | ") + bondsText(m.bonds)));
}
