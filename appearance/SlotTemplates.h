#pragma once

// The templates of the slot screens: the slot list's card "Template Slot", the choice row
// "Template Slot Element" of the wizard and the editor, and "Slot Manager", the object that holds
// the slot list, the creation wizard, the slot editor and the outfit check.
void RegisterSlotTemplates();
