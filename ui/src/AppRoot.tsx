import { useEffect, useState } from "react";
import FloatingPopup from "./floating/FloatingPopup";
import SettingsPage from "./settings/SettingsPage";

type Mode = "undecided" | "floating" | "settings";

export default function AppRoot() {
  const [mode, setMode] = useState<Mode>("undecided");

  useEffect(() => {
    // Decided once per page load: the shell only ever hides and shows the window.
    const fragment = window.location.hash.replace("#", "");
    if (fragment === "floating") {
      // Hidden at once, so taking the floating mode does not fade the root out.
      document.getElementById("root")?.classList.add("floating-instant-hide");
      document.body.classList.add("floating-mode");
      document.documentElement.classList.add("floating-mode");
      setMode("floating");
    } else {
      setMode("settings");
    }
  }, []);

  if (mode === "floating") return <FloatingPopup />;
  if (mode === "settings") return <SettingsPage />;
  return null;
}
