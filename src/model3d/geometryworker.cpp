/*
 * Runs the geometry computation on one thread, started at the first request, and hands results
 * back on the object's own thread. request puts the molecule in a single slot under the mutex and
 * stamps it with a new generation. run takes the slot, computes outside the lock and posts the
 * result to deliver, which passes it on only when no later request was made.
 */
#include "model3d/geometryworker.h"

#include "chemistry/chemistryloader.h"

#include <QMetaObject>

GeometryWorker::GeometryWorker(Compute compute, Done done, QObject* parent)
    : QObject(parent)
    , m_compute(std::move(compute))
    , m_done(std::move(done))
{
}

GeometryWorker::~GeometryWorker()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        m_next.reset();
    }
    // The worker is woken with m_stop set, so a thread waiting for work returns at once. A waiting
    // request is dropped rather than computed.
    m_wake.notify_all();
    // The computation under way is bounded; its result is posted to this
    // object, and the posted event goes with it.
    if (m_thread.joinable())
        m_thread.join();
}

GeometryWorker::Compute GeometryWorker::fromModule()
{
    return [](const chemistry::Molecule& molecule) {
        if (chemistry::Chemistry* module = chemistry::instance())
            return module->geometry3d(molecule);
        chemistry::Geometry3d none;
        none.fault = QStringLiteral("модуль химии не загружен");
        return none;
    };
}

void GeometryWorker::request(chemistry::Molecule molecule)
{
    {
        std::lock_guard lock(m_mutex);
        m_next = std::move(molecule);
        // The counter is raised on the window thread and copied under the lock, so run reads a
        // generation that matches the molecule it takes.
        m_nextGeneration = ++m_latest;
    }
    // m_pending is touched only on the window thread: set here and cleared in deliver.
    m_pending = true;
    if (!m_thread.joinable())
        m_thread = std::thread([this] { run(); });
    m_wake.notify_all();
}

void GeometryWorker::run()
{
    for (;;) {
        chemistry::Molecule molecule;
        quint64 generation = 0;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || m_next.has_value(); });
            if (m_stop)
                return;
            molecule = std::move(*m_next);
            m_next.reset();
            generation = m_nextGeneration;
        }
        // The computation runs without the lock, so new requests can replace m_next meanwhile. For
        // example, generations 3 and 4 arriving during one run leave only 4 waiting.
        chemistry::Geometry3d geometry = m_compute(molecule);
        QMetaObject::invokeMethod(
            this, [this, generation, molecule = std::move(molecule), geometry = std::move(geometry)] {
                deliver(generation, molecule, geometry);
            },
            Qt::QueuedConnection);
    }
}

void GeometryWorker::deliver(quint64 generation, const chemistry::Molecule& molecule,
    const chemistry::Geometry3d& geometry)
{
    // m_latest is compared on the window thread where it is written. A result of generation 3
    // after request 4 leaves m_pending set.
    if (generation != m_latest)
        return; // a newer request is on its way
    m_pending = false;
    m_done(molecule, geometry);
}
