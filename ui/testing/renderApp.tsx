import { AppFrame } from "../app/App";
import { renderAt } from "./renderAt";

/** The whole program's frame at `path`: for a screen's tests that follow it to other screens. */
export function renderAppAt(path: string) {
  return renderAt(path, <AppFrame />);
}
