/*
 * Each wrapper returns the save's own result and, when the save fails, also queues a notice
 * through ShowNotice.
 */
#include "display/save_reports.h"

#include "display/notices.h"
#include "scores/score_table.h"
#include "settings/settings_file.h"

bool SaveScoresAndReport() {
  if (SaveScores()) return true;
  ShowNotice("Scores Not Saved", 1);
  return false;
}

bool WriteSettingsAndReport() {
  if (WriteSettings()) return true;
  ShowNotice("Settings Not Saved", 1);
  return false;
}
