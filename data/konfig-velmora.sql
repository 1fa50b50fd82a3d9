INSERT INTO KONFIGURATION (SeriesName, ListKind, LogoFile, SplashFile)
  VALUES ('Perry Rhodan', 'Heftromane', 'Logo.svg', 'Splash.svg');
