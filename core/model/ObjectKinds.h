#pragma once

class CTsObject;

// A container: of the built-in type "Container", or a widget built on it.
bool IsContainer(const CTsObject& object);
