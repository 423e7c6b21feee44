#pragma once
// The contacts host of the end-to-end tests: the program's contact editor
// and contact card over a store in its working folder, run as a program of
// their own until the contacts page drives them. Modes on the command line:
//   /edit   the editor on a new contact, the photo page holding the camera
//           picture "kamera.jpg" (the file dialog is the system's)
//   /card   the card of the seeded contact "Manfred Mustermann"
// Both first seed the store "daten\kontakte3.vdt" (contacts numbered 7,
// 12a and x) and write the 4000 x 3000 camera picture.

// Window properties of the card, set once its text is laid out: the centre
// of the second dial button and of the mail link in the mark-up control's
// client coordinates, MAKELONG(x, y).
#define CONTACTHOST_BUTTON2_PROP "ContactHostButton2"
#define CONTACTHOST_MAIL_PROP "ContactHostMail"

// Files of the working folder: the editor's outcome ("ok=", then the stored
// fields), the telephony calls and the mail hand-overs, one line each.
#define CONTACTHOST_RESULT "result.txt"
#define CONTACTHOST_CALLS "calls.txt"
#define CONTACTHOST_MAILS "mails.txt"
