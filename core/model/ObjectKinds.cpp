/*
 * Treats an object as a container by its type or base kind, ignoring case.
 */
#include "core/model/ObjectKinds.h"

#include "core/model/TsObject.h"
#include "core/services/TextCompare.h"

bool IsContainer(const CTsObject& object) {
    return EqualsNoCase(object.type, "Container") || EqualsNoCase(object.baseKind, "Container");
}
