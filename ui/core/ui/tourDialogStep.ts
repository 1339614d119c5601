/** The tour marks the page body while one of its steps is shown over a dialog. */
export const TOUR_DIALOG_STEP_ATTRIBUTE = "data-tour-dialog-step";

/** While a tour step explains a dialog, a click beside it must not close that dialog. */
export function tourHoldsDialogs(): boolean {
  return document.body.hasAttribute(TOUR_DIALOG_STEP_ATTRIBUTE);
}
