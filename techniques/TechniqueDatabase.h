#pragma once

// The technique catalogue; filled in with the catalogue.
class TechniqueDatabase {};
