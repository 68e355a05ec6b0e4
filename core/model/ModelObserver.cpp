/*
 * Holds one process-wide observer pointer; each SetModelObserver call replaces the last.
 */
#include "core/model/ModelObserver.h"

namespace {
IModelObserver* g_observer = nullptr;
}  // namespace

void SetModelObserver(IModelObserver* observer) { g_observer = observer; }
IModelObserver* ModelObserver() { return g_observer; }
