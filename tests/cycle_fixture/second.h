// Includes nothing itself: its unit reaches the next one through second.cpp.
#pragma once
