#pragma once

#include <string>
#include <vector>

// The object templates of the window animation and of the dialog: "Menu Animation" (the popup
// animator, its overlay and the popup canvas), "Flexible Window" (the dialog), "Flexible Layout
// Button" (a footer button) and the element templates "Flexible Text", "Flexible Input",
// "Flexible Image Grid", "Flexible Image", "Flexible Toggle", "Flexible Slider", "Flexible
// Numeral", "Flexible Mode", "Flexible Score", "Flexible Grid", "Flexible Grid Button", "Flexible
// Horizontal Group", "Flexible Button", "Flexible Text Group" and "Flexible Toggle Group".
void RegisterDialogTemplates();

// The element classes the dialog can make, by the name the theme uses for them.
const std::vector<std::string>& FlexibleElementTypes();
