// The saves the player is told about: the data rooms write the files and log
// a failure with the file and the reason; these show it as a notice too.
#pragma once

// Saves the score file (merged with what other copies saved); a failure
// shows "Scores Not Saved", and the records stay on the page for the next
// save. True when saved.
bool SaveScoresAndReport();
// Writes "Setup.ini"; a failure shows "Settings Not Saved". True when saved.
bool WriteSettingsAndReport();
