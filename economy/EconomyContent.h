#pragma once

struct ContentModule;

// This subsystem's data files, checks and templates; it has none of its own yet, so its steps
// are empty.
ContentModule EconomyContentModule();
