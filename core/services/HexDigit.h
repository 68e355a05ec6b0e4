#pragma once

// The value of a hexadecimal digit of either case, -1 for any other character.
int HexDigit(char c);
