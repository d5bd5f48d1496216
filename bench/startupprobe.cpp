#include "startupprobe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

namespace {

class FirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->isWindow()) {
                m_seen = true;
                // After this paint reaches the screen; nothing is torn down,
                // so the time is the start-up's alone.
                QTimer::singleShot(0, [] { std::_Exit(0); });
            }
        }
        return false;
    }

private:
    bool m_seen = false;
};

} // namespace

void installStartupProbe(QCoreApplication& app)
{
    app.installEventFilter(new FirstPaint(&app));
}
