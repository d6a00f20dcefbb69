#pragma once

// The templates of the list popups and the item-grid popup, with their rows and cells: "Dynamic
// Scroll Window" (the vertical list popup, hosting the event list and the button list), "Horizontal
// Dynamic Scroll" (tabs beside a horizontal list), "Event Template", "Button Element", "Button
// Element Horizontal", "Vertical Button" (a tab), "Select Element Menu" with its window "Select
// Element Window" and cell "Select Element Object", and the quantity picker "Amount Component".
void RegisterPopupTemplates();
