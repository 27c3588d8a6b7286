#pragma once

// Resources built into the program: the enciphered built-in item list "inv".
extern const char* const kEmbeddedInventory;
