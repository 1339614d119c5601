import { renderHook, waitFor } from "@testing-library/react";
import type { ReactNode } from "react";
import { expect } from "vitest";
import { AuthProvider } from "../core/session/AuthProvider";
import { useAuth } from "../core/session/useAuth";

const wrapper = ({ children }: { children: ReactNode }) => <AuthProvider>{children}</AuthProvider>;

/** Mounts the session provider and waits until it has examined the stored session. */
export async function renderSession() {
  const view = renderHook(() => useAuth(), { wrapper });
  await waitFor(() => {
    expect(view.result.current.isInitializing).toBe(false);
  });
  return view;
}
