import { useAuth } from "../core/session/useAuth";

// A placeholder until the frame and the screens arrive: it shows that the session starts.
export function App() {
  const { isInitializing, isAuthenticated, user } = useAuth();
  let status = "Signed out";
  if (isInitializing) status = "Loading...";
  else if (isAuthenticated) status = `Signed in as ${user?.email ?? ""}`;
  return (
    <main className="flex min-h-screen flex-col items-center justify-center gap-2">
      <h1 className="text-2xl font-semibold">Hourloom</h1>
      <p className="text-sm opacity-70">{status}</p>
    </main>
  );
}
