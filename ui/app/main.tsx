import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { TokenStorage } from "../core/storage/tokenStorage";
import { App } from "./App";
import "./index.css";

// The stored tokens are read before anything can ask for them.
TokenStorage.load();

const root = document.getElementById("root");
if (!root) throw new Error("The page has no #root element");

createRoot(root).render(
  <StrictMode>
    <App />
  </StrictMode>,
);
