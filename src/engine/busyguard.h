// Holds a data set's notices back while an operation runs and delivers them
// at its end; the data set's own files use it around each operation.
#pragma once

#include "engine/dataset.h"

namespace engine {

struct BusyGuard {
    DataSet &ds;
    explicit BusyGuard(DataSet &d) : ds(d) { ++ds.m_busy; }
    ~BusyGuard()
    {
        if (--ds.m_busy == 0)
            ds.deliverNotices();
    }
};

} // namespace engine
