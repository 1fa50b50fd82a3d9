INSERT INTO KONFIGURATION (SeriesName, ListKind, LogoFile, SplashFile)
  VALUES ('Perry Rhodan', 'Taschenbücher', 'Logo.svg', 'Splash.svg');
