#pragma once
#include <vector>

class CPropertyCallback;
class CPropertyGrid;
class CPropertyMap;
class CTsObject;

// Empties the grid and builds its rows for `map`: with a selection, the properties
// the selected objects share and their common values; with none (null), every
// property of the map. Every row reports to `callback`.
void FillPropertyGrid(CPropertyMap& map, CPropertyGrid& grid, CPropertyCallback* callback,
                      const std::vector<CTsObject*>* selection);
