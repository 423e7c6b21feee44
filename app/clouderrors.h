#pragma once
// The online-store errors of the contact operations: the source that
// ShowLastCloudError reads, filled from the online-store client.

// Installs the client's last result code and its error text (with title).
void InstallCloudErrorSource();
