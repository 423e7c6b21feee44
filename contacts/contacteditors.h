#pragma once
// Installs the contact dialogs as the settings' editors (win build); the
// native build has no dialogs, and Edit stays FALSE there.

void InstallContactEditors();
