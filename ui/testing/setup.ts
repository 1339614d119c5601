import { cleanup } from "@testing-library/react";
import { afterEach } from "vitest";
import { TokenStorage } from "../core/storage/tokenStorage";

afterEach(() => {
  // Build tests run without a page.
  if (typeof window === "undefined") return;
  cleanup();
  localStorage.clear();
  sessionStorage.clear();
  delete window.__HOURLOOM__;
  // Forget tokens a test's stand-in shell handed over.
  TokenStorage.load();
});
