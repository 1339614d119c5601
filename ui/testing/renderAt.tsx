import { render, screen } from "@testing-library/react";
import { useEffect, type ReactNode } from "react";
import { MemoryRouter, useLocation } from "react-router";
import { vi } from "vitest";
import { currentPagePath } from "../core/pageLocation";

// Tests that use this mock "../core/pageLocation" (vi.mock with the shared mock file), so that
// the page's own location follows the in-memory router.
let shownPath = "/";

function LocationProbe() {
  const { pathname, search } = useLocation();
  useEffect(() => {
    shownPath = pathname;
  }, [pathname]);
  return <output data-testid="location">{pathname + search}</output>;
}

/** Renders `ui` inside an in-memory router that starts at `path`. */
export function renderAt(path: string, ui: ReactNode) {
  shownPath = path.split("?")[0] ?? path;
  vi.mocked(currentPagePath).mockImplementation(() => shownPath);
  return render(
    <MemoryRouter initialEntries={[path]}>
      {ui}
      <LocationProbe />
    </MemoryRouter>,
  );
}

/** Where the in-memory router is now. */
export function shownLocation(): string | null {
  return screen.getByTestId("location").textContent;
}
